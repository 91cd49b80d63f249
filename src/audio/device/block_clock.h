#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <optional>

namespace tonikey::audio {

// The steady-clock time at which the audio thread began rendering a given sample position,
// published once per block so that the interface can turn sample positions into its own clock.
// One writer (the audio thread), any number of readers; a sequence counter keeps the pair
// consistent without a lock, and the writer never waits.
class BlockClock {
public:
    using Clock = std::chrono::steady_clock;

    struct Point {
        std::uint64_t sample = 0;
        Clock::time_point time;
    };

    void publish(std::uint64_t sample, Clock::time_point time) {
        const std::uint64_t seq = sequence_.load(std::memory_order_relaxed);
        sequence_.store(seq + 1, std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_release);
        sample_.store(sample, std::memory_order_relaxed);
        nanos_.store(time.time_since_epoch().count(), std::memory_order_relaxed);
        sequence_.store(seq + 2, std::memory_order_release);
    }

    // None until the first block was rendered.
    std::optional<Point> read() const {
        for (;;) {
            const std::uint64_t before = sequence_.load(std::memory_order_acquire);
            if (before == 0)
                return std::nullopt;
            if (before & 1u)
                continue;
            const std::uint64_t sample = sample_.load(std::memory_order_relaxed);
            const Clock::rep nanos = nanos_.load(std::memory_order_relaxed);
            std::atomic_thread_fence(std::memory_order_acquire);
            if (sequence_.load(std::memory_order_relaxed) == before)
                return Point{sample, Clock::time_point(Clock::duration(nanos))};
        }
    }

    // When `sample` was (or will be) rendered, extrapolated from the last published block at
    // `sampleRate`. The listener hears it about one device buffer later.
    std::optional<Clock::time_point> timeOf(std::uint64_t sample, double sampleRate) const {
        const auto point = read();
        if (!point || !(sampleRate > 0))
            return std::nullopt;
        const double offset =
            (static_cast<double>(sample) - static_cast<double>(point->sample)) / sampleRate;
        return point->time +
               std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(offset));
    }

    // The sample that was (or will be) rendering at `time`, extrapolated from `point`; never
    // before sample 0.
    static std::uint64_t sampleAt(const Point &point, Clock::time_point time, double sampleRate) {
        const double offset = std::chrono::duration<double>(time - point.time).count() * sampleRate;
        const double sample = static_cast<double>(point.sample) + std::round(offset);
        return sample > 0 ? static_cast<std::uint64_t>(sample) : 0;
    }

private:
    std::atomic<std::uint64_t> sequence_{0};
    std::atomic<std::uint64_t> sample_{0};
    std::atomic<Clock::rep> nanos_{0};
};

// Where a key event that happened at `at` takes effect: the sample that was rendering then, plus
// a constant latency long enough for the event to reach the audio thread before that sample is
// rendered. Every key edge is then delayed alike instead of waiting for whichever block comes
// next. A reading that would land later than an event happening `now` is held to that, so that a
// clock out of step cannot stall the keyer.
inline std::uint64_t keyEventSample(const BlockClock::Point &point,
                                    BlockClock::Clock::time_point at,
                                    BlockClock::Clock::time_point now, double sampleRate,
                                    std::uint64_t latencyFrames) {
    const std::uint64_t latest = BlockClock::sampleAt(point, now, sampleRate) + latencyFrames;
    return std::min(BlockClock::sampleAt(point, at, sampleRate) + latencyFrames, latest);
}

} // namespace tonikey::audio
