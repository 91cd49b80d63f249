#pragma once

#include "audio/engine/keyer_types.h"

#include <cstdint>
#include <vector>

// The message protocol between the interface thread and the tone processor. Plain values only, so
// that messages can travel through fixed-size lock-free queues and be copied without allocating.
namespace tonikey::audio {

// One step of a play schedule as the processor sees it. The processor turns `seconds` into whole
// samples itself, because only it knows the device's rate.
struct ScheduleSegment {
    bool on = false;
    double seconds = 0;
    int mark = noMark; // token position of the character that starts here

    static constexpr int noMark = -1;
};

// A play schedule. The interface side allocates it, hands the processor a pointer with `play`
// and frees it when the matching `done` comes back; the audio thread only reads it.
struct Schedule {
    std::uint64_t id = 0;
    std::vector<ScheduleSegment> segments;
    // The Morse unit the schedule was built with: the least silence between a replaced play's
    // tone and this one's. Zero: its shortest segment stands in.
    double unitSeconds = 0;
};

// Interface -> processor.
struct InMessage {
    enum class Type : std::uint8_t { Paddle, Config, Play, Stop, Reset };

    Type type = Type::Stop;
    char element = '.';                 // Paddle: '.' or '-'
    bool down = false;                  // Paddle
    KeyerConfig config;                 // Config
    const Schedule *schedule = nullptr; // Play
    // The output sample at which the message takes effect; one already rendered (0 included)
    // means at once. Messages still take effect in order: a later one never overtakes it.
    std::uint64_t atSample = 0;

    static InMessage of(Type type) {
        InMessage m;
        m.type = type;
        return m;
    }
    static InMessage paddle(char element, bool down) {
        InMessage m = of(Type::Paddle);
        m.element = element;
        m.down = down;
        return m;
    }
    static InMessage configure(const KeyerConfig &config) {
        InMessage m = of(Type::Config);
        m.config = config;
        return m;
    }
    static InMessage play(const Schedule *schedule) {
        InMessage m = of(Type::Play);
        m.schedule = schedule;
        return m;
    }
    static InMessage stop() { return of(Type::Stop); }
    static InMessage reset() { return of(Type::Reset); }
};

// Processor -> interface. `sample` is the absolute output sample position (frames rendered since
// the processor was created) at which the message's event happened.
struct OutMessage {
    enum class Type : std::uint8_t { Tone, Mark, Done, Keyer };

    Type type = Type::Tone;
    std::uint64_t sample = 0;
    bool on = false;                    // Tone
    std::uint64_t id = 0;               // Mark, Done
    int index = 0;                      // Mark: the segment's mark value
    KeyerEvent event;                   // Keyer
    const Schedule *schedule = nullptr; // Done: handed back to be freed by its owner

    static OutMessage at(Type type, std::uint64_t sample) {
        OutMessage m;
        m.type = type;
        m.sample = sample;
        return m;
    }
};

// Where the processor sends its messages. Called on the audio thread: implementations must not
// block or allocate. Returns false when the message could not be delivered.
class MessageSink {
public:
    virtual bool send(const OutMessage &message) = 0;

protected:
    ~MessageSink() = default;
};

} // namespace tonikey::audio
