#pragma once

#include <atomic>
#include <chrono>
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

private:
    std::atomic<std::uint64_t> sequence_{0};
    std::atomic<std::uint64_t> sample_{0};
    std::atomic<Clock::rep> nanos_{0};
};

} // namespace tonikey::audio
