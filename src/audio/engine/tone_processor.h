#pragma once

#include "audio/engine/iambic_keyer.h"
#include "audio/engine/keyer_types.h"
#include "audio/engine/messages.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace tonikey::audio {

// The one sidetone of the product: a sine with 5 ms raised-cosine edges, keyed sample by sample
// by the iambic keyer and by the current play schedule (it sounds while either wants it).
//
// Runs on the audio thread. After construction nothing here allocates, locks or calls the
// system; messages are handled between blocks with handle(), blocks are rendered with process().
class ToneProcessor {
public:
    // Every switch of the sidetone fades over this time, so that it never clicks.
    static constexpr double rampSeconds = 0.005;

    ToneProcessor(double sampleRate, MessageSink &sink);

    void handle(const InMessage &message);

    // Renders `frames` frames into an interleaved buffer of `channels` channels, every channel
    // carrying the same signal. Sends tone, mark and done in sample order, then the block's keyer
    // events in production order.
    void process(float *interleaved, std::size_t frames, std::size_t channels);

    double sampleRate() const { return sampleRate_; }
    // Frames rendered so far: the position of the next sample.
    std::uint64_t position() const { return position_; }
    const KeyerConfig &config() const { return config_; }
    bool toneOn() const { return toneOn_; }
    double gain() const { return gain_; }
    bool playing() const { return play_.schedule != nullptr; }

    // Messages the sink refused, and keyer events lost to a full keyer list. Readable from any
    // thread.
    std::uint64_t droppedMessages() const { return dropped_.load(std::memory_order_relaxed); }
    std::uint64_t droppedKeyerEvents() const {
        return droppedKeyerEvents_.load(std::memory_order_relaxed);
    }

    // Whole samples of a segment: rounded to the nearest sample; negative or non-finite lengths
    // give 0, absurdly long ones are clamped.
    static std::int64_t segmentSamples(double seconds, double sampleRate);

private:
    struct Play {
        const Schedule *schedule = nullptr;
        std::int64_t index = -1;
        std::int64_t remaining = 0;
        bool on = false;
        std::int64_t holdOff = 0; // silent samples before the first segment
    };

    bool tickPlayer();
    std::int64_t silenceOwed(const Schedule &next) const;
    void finishPlay(std::uint64_t sample);
    void send(const OutMessage &message);

    double sampleRate_;
    MessageSink &sink_;
    KeyerConfig config_;
    IambicKeyer keyer_;
    double phase_ = 0;
    double gain_ = 0;
    double rampStep_;
    bool toneOn_ = false;
    Play play_;
    // The first sample after the player's latest tone sample; none before its first tone.
    std::uint64_t playerToneEnd_ = 0;
    bool playerHasSounded_ = false;
    std::uint64_t position_ = 0;
    std::atomic<std::uint64_t> dropped_{0};
    std::atomic<std::uint64_t> droppedKeyerEvents_{0};
};

} // namespace tonikey::audio
