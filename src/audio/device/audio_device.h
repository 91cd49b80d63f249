#pragma once

#include "audio/device/block_clock.h"
#include "audio/engine/messages.h"

#include <array>
#include <atomic>
#include <boost/lockfree/spsc_queue.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tonikey::audio {

class ToneProcessor;
struct SdlLibrary;

// What the device granted.
struct DeviceFormat {
    std::string driver;
    int sampleRate = 0;
    int bufferFrames = 0;
    int channels = 0;
};

// SDL drivers to try, in order; an empty name means SDL's own choice, which honours a
// SDL_AUDIODRIVER set by the user. SDL 2.26 tries PulseAudio before PipeWire, and PipeWire's
// Pulse layer will not go below 256 frames, so the native PipeWire driver comes first where a
// PipeWire server runs.
std::vector<std::string> preferredDrivers(bool userChoseDriver, bool pipewireRunning);

// Whether a PipeWire server socket exists for this session.
bool pipewireServerRunning();

// The SDL output device with the tone processor inside its callback, and the two lock-free
// queues that are the only way to reach it. Interface-thread methods: post, pop, clearWake and
// the readers; the callback runs on SDL's audio thread, where it only pops, renders, pushes and
// signals the wake descriptor.
class AudioDevice {
public:
    // Paddle presses, configurations and plays arrive at human rates and are drained every few
    // milliseconds, so 1024 can only fill if the audio thread has stalled.
    static constexpr std::size_t incomingCapacity = 1024;
    // One block sends at most a tone change per sample, its marks and dones, and up to
    // IambicKeyer::maxEvents keyer events; this holds many blocks of the worst case.
    static constexpr std::size_t outgoingCapacity = 8192;
    // Slots only `done` may take, so a flood of other messages cannot leave a play unanswered.
    static constexpr std::size_t doneReserve = 64;

    struct Options {
        int requestedFrames = 128;
        // Called on the audio thread before its first block (tests arm the allocation trap here).
        std::function<void()> onAudioThread;
    };

    // Opens the default output device, creates the processor at its rate and starts it. On
    // failure returns null and says why in `error`.
    static std::unique_ptr<AudioDevice> open(const Options &options, std::string &error);
    ~AudioDevice();

    AudioDevice(const AudioDevice &) = delete;
    AudioDevice &operator=(const AudioDevice &) = delete;

    // False when the incoming queue is full; the message was not taken.
    bool post(const InMessage &message) { return incoming_.push(message); }
    bool pop(OutMessage &message) { return outgoing_.pop(message); }

    // Readable when the audio thread has sent messages since the last clearWake().
    int wakeDescriptor() const { return wakeRead_; }
    void clearWake();

    const DeviceFormat &format() const { return format_; }
    const BlockClock &clock() const { return clock_; }
    // How long, in frames, the driver goes between asking for blocks: the 90th percentile of the
    // time between callbacks over the last few hundred. A driver that runs on a larger period
    // than the block (PipeWire's Pulse layer, 256 frames at least) asks for several blocks at a
    // time and then none for that long; 0 until measured.
    int measuredPeriodFrames() const {
        return measuredPeriodFrames_.load(std::memory_order_relaxed);
    }
    // What lies between a rendered sample and the speaker, in frames: the measured period, and
    // no less than the buffer the driver was set up with (ALSA: two periods of one block).
    int deviceBufferFrames() const;
    std::uint64_t droppedMessages() const;
    std::uint64_t droppedKeyerEvents() const;

private:
    class Outbox final : public MessageSink {
    public:
        bool send(const OutMessage &message) override;
        boost::lockfree::spsc_queue<OutMessage, boost::lockfree::capacity<outgoingCapacity>> *queue;
        bool sent = false;
    };

    AudioDevice();
    static void render(void *self, std::uint8_t *stream, int bytes);
    void wake();
    void notePeriod(BlockClock::Clock::time_point now);

    static constexpr std::size_t periodWindow = 256;

    const SdlLibrary *sdl_ = nullptr;
    DeviceFormat format_;
    std::uint32_t deviceId_ = 0;
    bool subsystemUp_ = false;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::function<void()> onAudioThread_;
    bool audioThreadSeen_ = false;

    boost::lockfree::spsc_queue<InMessage, boost::lockfree::capacity<incomingCapacity>> incoming_;
    boost::lockfree::spsc_queue<OutMessage, boost::lockfree::capacity<outgoingCapacity>> outgoing_;
    Outbox outbox_;
    std::unique_ptr<ToneProcessor> processor_;
    BlockClock clock_;
    // Audio thread only, but measuredPeriodFrames_.
    std::optional<BlockClock::Clock::time_point> lastCallback_;
    std::array<double, periodWindow> gaps_{};
    std::size_t gapCount_ = 0;
    std::atomic<int> measuredPeriodFrames_{0};
};

} // namespace tonikey::audio
