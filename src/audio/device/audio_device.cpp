/*
 * Opens the default output through SDL and renders its blocks on SDL's audio thread. open() tries
 * the drivers in turn, builds the processor for the rate it was given, and only then lets the
 * callback run. In each block render() publishes the clock, has the processor fill the buffer
 * while taking messages from incoming_, and wakes the interface once if the outbox accepted
 * anything. The interface side clears the wake and pops what was sent.
 */
#include "audio/device/audio_device.h"

#include "audio/device/sdl_library.h"
#include "audio/engine/timed_render.h"
#include "audio/engine/tone_processor.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>
#if defined(__linux__)
#include <sys/eventfd.h>
#endif

namespace tonikey::audio {
namespace {

constexpr int channelCount = 2;
constexpr int fallbackRate = 48000;

// Both ends non-blocking: the audio thread's write can never wait, and the interface drains
// without blocking.
bool makeWakePair(int &readEnd, int &writeEnd) {
#if defined(__linux__)
    // One eventfd serves as both ends, so the destructor compares the two before closing the
    // second.
    readEnd = writeEnd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    return readEnd >= 0;
#else
    int fds[2];
    if (::pipe(fds) != 0)
        return false;
    for (int fd : fds) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    readEnd = fds[0];
    writeEnd = fds[1];
    return true;
#endif
}

// The hint is set just around the init. Left in place, "alsa" would still be in force when the
// last entry, the empty name, asks SDL to choose for itself.
bool initAudio(const SdlLibrary &sdl, const std::string &driver) {
    if (!driver.empty())
        sdl.SetHint(SDL_HINT_AUDIODRIVER, driver.c_str());
    const bool ok = sdl.InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!driver.empty())
        sdl.ResetHint(SDL_HINT_AUDIODRIVER);
    return ok;
}

SDL_AudioDeviceID openDefaultOutput(const SdlLibrary &sdl, const AudioDevice::Options &options,
                                    SDL_AudioCallback callback, void *userdata,
                                    SDL_AudioSpec &have) {
    // The device's own rate where the driver can tell it; resampling would only add latency.
    SDL_AudioSpec preferred{};
    // Stays in use when the driver cannot tell its rate or reports 0.
    int rate = fallbackRate;
    if (sdl.GetDefaultAudioInfo(nullptr, &preferred, 0) == 0 && preferred.freq > 0)
        rate = preferred.freq;

    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_F32SYS;
    want.channels = channelCount;
    // SDL holds the block size in 16 bits, so requestedFrames has to be at most 65535.
    want.samples = static_cast<Uint16>(options.requestedFrames);
    want.callback = callback;
    want.userdata = userdata;
    // Rate and block size may come back different, and `have` tells the real ones. Sample format
    // and channel count may not, so SDL converts where needed and the callback gets interleaved
    // stereo floats.
    return sdl.OpenAudioDevice(nullptr, 0, &want, &have,
                               SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
}

} // namespace

// An empty name leaves the choice to SDL, which reads SDL_AUDIODRIVER itself. When the user chose
// a driver it is the sole entry, so a failure there does not fall through to another one.
std::vector<std::string> preferredDrivers(bool userChoseDriver, bool pipewireRunning) {
    if (userChoseDriver)
        return {""};
    std::vector<std::string> drivers;
    if (pipewireRunning)
        drivers.emplace_back("pipewire");
    drivers.emplace_back("pulseaudio");
    drivers.emplace_back("alsa");
    drivers.emplace_back("");
    return drivers;
}

bool pipewireServerRunning() {
    namespace fs = std::filesystem;
    const char *remote = std::getenv("PIPEWIRE_REMOTE");
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0')
        return false;
    // An absolute PIPEWIRE_REMOTE replaces the whole path, as joining paths does: "/run/a" and
    // "/tmp/b" give "/tmp/b". A relative one names a socket in the runtime directory.
    const fs::path socket =
        fs::path(runtime) / (remote != nullptr && *remote != '\0' ? remote : "pipewire-0");
    std::error_code ignored;
    // With the error code passed in, a missing or unreadable path counts as no server instead of
    // throwing.
    return fs::is_socket(socket, ignored);
}

// On failure returns null with the reason in `error`; the half-built device is released by its
// destructor, which checks what was already acquired.
std::unique_ptr<AudioDevice> AudioDevice::open(const Options &options, std::string &error) {
    const SdlLibrary *sdl = loadSdl(error);
    if (sdl == nullptr)
        return nullptr;
    std::unique_ptr<AudioDevice> device(new AudioDevice());
    device->sdl_ = sdl;
    device->outbox_.queue = &device->outgoing_;
    device->onAudioThread_ = options.onAudioThread;
    if (!makeWakePair(device->wakeRead_, device->wakeWrite_)) {
        error = std::string("cannot create the wake descriptor: ") + std::strerror(errno);
        return nullptr;
    }

    const char *userDriver = std::getenv("SDL_AUDIODRIVER");
    const bool userChose = userDriver != nullptr && *userDriver != '\0';
    std::string failures;
    SDL_AudioSpec have{};
    for (const std::string &driver : preferredDrivers(userChose, pipewireServerRunning())) {
        // A driver may start and still have no usable device (ALSA without a card): go on.
        if (initAudio(*sdl, driver)) {
            device->deviceId_ =
                openDefaultOutput(*sdl, options, &AudioDevice::render, device.get(), have);
            if (device->deviceId_ != 0) {
                // Set only for the attempt that succeeded. The failed ones quit the subsystem
                // themselves below, so the destructor must not do it for them.
                device->subsystemUp_ = true;
                break;
            }
        }
        // The error text is copied before the quit. Shutting the subsystem down lets the next
        // round start with another driver.
        failures +=
            (driver.empty() ? std::string("default") : driver) + ": " + sdl->GetError() + "; ";
        sdl->QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (device->deviceId_ == 0) {
        error = "no audio output could be opened (" + failures + ")";
        return nullptr;
    }

    const char *driver = sdl->GetCurrentAudioDriver();
    device->format_ =
        DeviceFormat{driver != nullptr ? driver : "", have.freq, have.samples, have.channels};
    device->processor_ =
        std::make_unique<ToneProcessor>(static_cast<double>(have.freq), device->outbox_);
    // SDL opens devices paused, so the callback has not run yet. This has to stay last: render()
    // uses processor_ and format_ without checking them.
    sdl->PauseAudioDevice(device->deviceId_, 0);
    return device;
}

AudioDevice::AudioDevice() = default;

// Needs processor_, so this and the next count can be asked of a device that open() returned.
std::uint64_t AudioDevice::droppedMessages() const {
    return processor_->droppedMessages();
}
std::uint64_t AudioDevice::droppedKeyerEvents() const {
    return processor_->droppedKeyerEvents();
}

AudioDevice::~AudioDevice() {
    // Closing comes first because the callback uses the processor and writes to the wake
    // descriptor until it ends.
    if (deviceId_ != 0)
        sdl_->CloseAudioDevice(deviceId_); // waits for the audio thread to finish
    if (subsystemUp_)
        sdl_->QuitSubSystem(SDL_INIT_AUDIO);
    if (wakeRead_ >= 0)
        ::close(wakeRead_);
    if (wakeWrite_ >= 0 && wakeWrite_ != wakeRead_)
        ::close(wakeWrite_);
}

// Keeps the last doneReserve places of the queue for `done`, since a play's future waits for that
// message. With a reserve of 8, other messages need at least 9 free places and a `done` needs 1.
// Returns false when the message was not queued.
bool AudioDevice::Outbox::send(const OutMessage &message) {
    const bool room = message.type == OutMessage::Type::Done
                          ? queue->write_available() > 0
                          : queue->write_available() > doneReserve;
    if (!room || !queue->push(message))
        return false;
    sent = true;
    return true;
}

void AudioDevice::render(void *self, std::uint8_t *stream, int bytes) {
    auto &device = *static_cast<AudioDevice *>(self);
    if (!device.audioThreadSeen_) {
        device.audioThreadSeen_ = true;
        if (device.onAudioThread_)
            device.onAudioThread_();
    }
    ToneProcessor &processor = *device.processor_;
    const auto now = BlockClock::Clock::now();
    // Published before rendering, so the time belongs to the first sample of this block.
    device.clock_.publish(processor.position(), now);
    device.notePeriod(now);

    const auto channels = static_cast<std::size_t>(std::max(1, device.format_.channels));
    // For stereo, 4096 bytes are 4096 / (4 * 2) = 512 frames.
    const std::size_t frames = static_cast<std::size_t>(bytes) / (sizeof(float) * channels);
    renderWithMessages(processor, device.incoming_, reinterpret_cast<float *>(stream), frames,
                       channels);

    // One wake covers all messages of the block, however many were queued.
    if (device.outbox_.sent) {
        device.outbox_.sent = false;
        device.wake();
    }
}

// Collects the time between callbacks and, each time the array is full, turns the value nine
// tenths of the way up into frames. With 200 gaps that is index 180; a gap of 0.01 s there at
// 48000 Hz gives 480. The first callback has no predecessor and just sets the time.
void AudioDevice::notePeriod(BlockClock::Clock::time_point now) {
    if (lastCallback_) {
        gaps_[gapCount_++] = std::chrono::duration<double>(now - *lastCallback_).count();
        if (gapCount_ == gaps_.size()) {
            // A percentile, not the largest gap: a rare stall of the machine is no period.
            auto tenth = gaps_.begin() + static_cast<std::ptrdiff_t>(gaps_.size() * 9 / 10);
            std::nth_element(gaps_.begin(), tenth, gaps_.end());
            // Relaxed order is enough, as no other data is handed over along with this number.
            measuredPeriodFrames_.store(static_cast<int>(std::lround(*tenth * format_.sampleRate)),
                                        std::memory_order_relaxed);
            gapCount_ = 0;
        }
    }
    lastCallback_ = now;
}

int AudioDevice::deviceBufferFrames() const {
    const int block = format_.bufferFrames;
    // Counts two blocks for ALSA and one for other drivers, unless the measured period is longer:
    // a block of 256 on "pulseaudio" with 480 measured gives 480.
    const int configured = format_.driver == "alsa" ? 2 * block : block;
    return std::max(configured, measuredPeriodFrames());
}

// The only system call on the audio thread, made once per block that produced messages: a
// non-blocking eventfd write is constant time, takes no user-space lock and cannot wait. It
// lets the interface sleep until there is something to read instead of polling.
void AudioDevice::wake() {
#if defined(__linux__)
    const std::uint64_t one = 1;
    // The result can be ignored: a write refused because the counter is full means the interface
    // already has a wake to read.
    [[maybe_unused]] auto written = ::write(wakeWrite_, &one, sizeof one);
#else
    const char one = 1;
    [[maybe_unused]] auto written = ::write(wakeWrite_, &one, sizeof one);
#endif
}

void AudioDevice::clearWake() {
#if defined(__linux__)
    std::uint64_t count = 0;
    // A single read returns the whole count and resets it to zero; with nothing pending it fails
    // at once instead of waiting.
    [[maybe_unused]] auto got = ::read(wakeRead_, &count, sizeof count);
#else
    char sink[256];
    // A pipe keeps one byte per wake, so it is read until empty; a byte left behind would trigger
    // the notifier again.
    while (::read(wakeRead_, sink, sizeof sink) > 0) {
    }
#endif
}

} // namespace tonikey::audio
