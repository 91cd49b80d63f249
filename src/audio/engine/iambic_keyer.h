#pragma once

#include "audio/engine/keyer_types.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace tonikey::audio {

// Iambic keyer with element memory, modes A and B, and a straight key (mode 'S': the dot key keys
// the tone directly, the dash key does nothing), counted in samples of the output device.
// Runs on the audio thread: nothing here allocates, locks or calls the system after construction.
//
// Paddle, configuration and reset calls are expected between render blocks, ticks within them;
// a press is stamped with the tick count at the moment of the call, so presses made before the
// same block are simultaneous (and the dot wins).
class IambicKeyer {
public:
    // Events one render block may produce; more are dropped and counted in droppedEvents().
    static constexpr std::size_t maxEvents = 256;

    enum class State : std::uint8_t { Idle, Tone, Gap };

    IambicKeyer(double sampleRate, const KeyerConfig &config);

    // Takes wpm, mode, charGapUnits and wordGapUnits from `config` and recomputes the unit. The
    // tone or gap under way keeps its length; the gap thresholds change at once. A change between
    // the straight key and the iambic modes resets the keyer first (see reset()).
    void configure(const KeyerConfig &config);

    // element is '.' or '-' (anything else is ignored); repeating a paddle's state changes nothing.
    void setPaddle(char element, bool down);

    // Paddles up, memories and pending character and word cleared, idle. A tone under way stops on
    // the next tick (a straight key reports KeyUp there); the tick count, silence, last element and
    // press times are kept.
    void reset();

    // Advances one output sample; true while the keyer's tone is on after the step.
    bool tick();

    // Events produced since the last clearEvents(), in production order. An event's `sample` is the
    // index, counted from 0 since creation, of the tick on which it happened (the number of ticks
    // before that one).
    std::span<const KeyerEvent> events() const { return {events_.data(), eventCount_}; }
    void clearEvents() { eventCount_ = 0; }
    std::uint64_t droppedEvents() const { return droppedEvents_; }

    // Ticks so far.
    std::uint64_t clock() const { return clock_; }
    std::int64_t unitSamples() const { return unitSamples_; }
    State state() const { return state_; }
    const KeyerConfig &settings() const { return settings_; }

    // One unit in samples for a speed and a sample rate: 1.2 / wpm seconds, rounded, at least 1.
    static std::int64_t unitSamplesFor(double wpm, double sampleRate);

private:
    enum Element : std::size_t { Dot = 0, Dash = 1 };

    static constexpr Element opposite(Element e) { return e == Dot ? Dash : Dot; }
    static constexpr char symbol(Element e) { return e == Dot ? '.' : '-'; }

    bool requested(Element e) const { return down_[e] || memory_[e]; }
    bool modeB() const { return settings_.mode == 'B'; }
    bool straight() const { return settings_.mode == 'S'; }
    bool tickStraight();
    void endStraightTone();
    void startElement(Element e);
    void detectGaps();
    void produce(KeyerEvent::Kind kind, char element = '.');
    void produceAt(KeyerEvent::Kind kind, char element, std::uint64_t sample);

    double sampleRate_;
    KeyerConfig settings_;
    std::int64_t unitSamples_ = 1;

    std::array<bool, 2> down_{};
    std::array<std::uint64_t, 2> pressedAt_{};
    std::array<bool, 2> memory_{};
    State state_ = State::Idle;
    Element current_ = Dot;
    std::int64_t remaining_ = 0;
    std::uint64_t silence_ = 0;
    bool charPending_ = false;
    bool wordPending_ = false;
    std::uint64_t clock_ = 0;

    std::array<KeyerEvent, maxEvents> events_{};
    std::size_t eventCount_ = 0;
    std::uint64_t droppedEvents_ = 0;
};

} // namespace tonikey::audio
