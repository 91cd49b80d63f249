// From a paddle press posted on the interface thread to the rendering of the first tone sample,
// through the real device path (queues, SDL callback, processor). Runs on SDL's `disk` driver at
// its real-time pace unless SDL_AUDIODRIVER says otherwise. Reported per press: `ms` (manual
// time) and `blocks` (callbacks begun after the post up to the one that rendered the tone;
// 1 = the very next). The device buffer adds `buffer_ms` of output latency on top.
#include "audio/device/audio_device.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

using namespace tonikey::audio;
using Clock = std::chrono::steady_clock;

// Waits for the next tone message; returns its sample position.
std::uint64_t nextTone(AudioDevice &device, bool on) {
    OutMessage message;
    for (;;) {
        while (device.pop(message))
            if (message.type == OutMessage::Type::Tone && message.on == on)
                return message.sample;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

void BM_PaddleToFirstToneSample(benchmark::State &state) {
    if (std::getenv("SDL_AUDIODRIVER") == nullptr) {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    }
    std::string error;
    auto device = AudioDevice::open({}, error);
    if (!device) {
        state.SkipWithError(error.c_str());
        return;
    }
    KeyerConfig fast;
    fast.wpm = 60;
    device->post(InMessage::configure(fast));
    const auto &format = device->format();
    while (!device->clock().read())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    double blocks = 0;
    for (auto _ : state) {
        const auto lastBlock = device->clock().read()->sample;
        const auto posted = Clock::now();
        device->post(InMessage::paddle('.', true));
        device->post(InMessage::paddle('.', false));
        const std::uint64_t first = nextTone(*device, true);
        const auto rendered = *device->clock().timeOf(first, format.sampleRate);
        state.SetIterationTime(std::chrono::duration<double>(rendered - posted).count());
        blocks += static_cast<double>(first - lastBlock) / format.bufferFrames;
        nextTone(*device, false);
        std::this_thread::sleep_for(std::chrono::milliseconds(30)); // let the keyer rest
    }
    state.counters["blocks"] = benchmark::Counter(blocks, benchmark::Counter::kAvgIterations);
    state.counters["buffer_ms"] = 1000.0 * format.bufferFrames / format.sampleRate;
    state.counters["rate_hz"] = format.sampleRate;
    state.SetLabel(format.driver);
}
BENCHMARK(BM_PaddleToFirstToneSample)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(100);

} // namespace
