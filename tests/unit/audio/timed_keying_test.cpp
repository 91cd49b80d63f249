// Key edges placed to the sample: messages take effect at their own sample inside a block, and
// key events mapped through the block clock keep one constant latency whatever part of a block
// they fall in.
#include "audio/device/block_clock.h"
#include "audio/engine/timed_render.h"
#include "audio/engine/tone_processor.h"
#include "support/alloc_trap.h"
#include "support/recording_sink.h"

#include <boost/lockfree/spsc_queue.hpp>
#include <chrono>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace tonikey::audio {
namespace {

using Type = OutMessage::Type;
using Queue = boost::lockfree::spsc_queue<InMessage, boost::lockfree::capacity<1024>>;

// The device's callback: blocks of `blockFrames` stereo frames through renderWithMessages, with
// allocations trapped. Channel 0 is kept.
struct Device {
    Device(double rate, std::size_t frames) : processor(rate, sink), blockFrames(frames) {
        block.resize(blockFrames * 2);
        samples.reserve(4'000'000);
        KeyerConfig straight;
        straight.mode = 'S';
        processor.handle(InMessage::configure(straight));
    }
    void renderBlock() {
        {
            test::NoAllocationScope trap;
            renderWithMessages(processor, queue, block.data(), blockFrames, 2);
        }
        for (std::size_t i = 0; i < blockFrames; ++i)
            samples.push_back(block[2 * i]);
    }
    void key(bool down, std::uint64_t at) {
        InMessage m = InMessage::paddle('.', down);
        m.atSample = at;
        ASSERT_TRUE(queue.push(m));
    }

    test::RecordingSink sink;
    ToneProcessor processor;
    Queue queue;
    std::size_t blockFrames;
    std::vector<float> block;
    std::vector<float> samples;
};

TEST(TimedMessages, TakeEffectAtTheirOwnSampleInsideAndAcrossBlocks) {
    Device device(48000, 2048);
    device.key(true, 300);
    device.key(false, 1300); // 1,000 samples later, in the same block
    device.key(true, 5000);  // two blocks on
    device.key(false, 5100);
    device.renderBlock();
    EXPECT_EQ(device.queue.read_available(), 2u) << "later edges wait for their block";
    for (int i = 0; i < 3; ++i)
        device.renderBlock();

    EXPECT_EQ(device.sink.keyerSamples(KeyerEvent::Kind::KeyDown),
              (std::vector<std::uint64_t>{300, 5000}));
    EXPECT_EQ(device.sink.keyerSamples(KeyerEvent::Kind::KeyUp),
              (std::vector<std::uint64_t>{1300, 5100}));
    // The sound itself starts on that sample, not at a block boundary.
    EXPECT_EQ(device.samples[299], 0.0f);
    EXPECT_NE(device.samples[301], 0.0f);
    EXPECT_EQ(device.samples[4999], 0.0f);
    EXPECT_NE(device.samples[5001], 0.0f);
}

TEST(TimedMessages, ALateMessageTakesEffectAtOnceAndNoneOvertakesAnEarlierOne) {
    Device device(48000, 128);
    for (int i = 0; i < 8; ++i)
        device.renderBlock();
    device.key(true, 10);                  // long past: at the start of the next block
    device.key(false, 1300);               // inside the second block after this one
    device.queue.push(InMessage::reset()); // at once, but only after the release before it
    device.renderBlock();
    device.renderBlock();
    EXPECT_EQ(device.queue.read_available(), 2u);
    device.renderBlock();
    EXPECT_EQ(device.queue.read_available(), 0u);

    EXPECT_EQ(device.sink.keyerSamples(KeyerEvent::Kind::KeyDown),
              (std::vector<std::uint64_t>{1024}));
    EXPECT_EQ(device.sink.keyerSamples(KeyerEvent::Kind::KeyUp),
              (std::vector<std::uint64_t>{1300}));
}

struct Rate {
    double rate;
    std::size_t blockFrames;
};

class ConstantLatency : public testing::TestWithParam<Rate> {};

// Key events at arbitrary moments, each seen by the interface after the block rendering at that
// moment began and posted before the next one starts, as the block clock and the device give
// them: every edge lands exactly one block after the sample that was rendering at its moment.
TEST_P(ConstantLatency, EveryEdgeIsOneBlockAfterItsMoment) {
    const auto [rate, blockFrames] = GetParam();
    using Clock = BlockClock::Clock;
    Device device(rate, blockFrames);
    BlockClock clock;
    const Clock::time_point start = Clock::now();
    auto timeOfSample = [&](double sample) {
        return start + std::chrono::duration_cast<Clock::duration>(
                           std::chrono::duration<double>(sample / rate));
    };

    // Marks and spaces of 1 to 3,000 samples, a third of a sample past a whole sample so that
    // rounding is never a tie.
    std::minstd_rand random(17);
    std::vector<std::uint64_t> moments;
    std::uint64_t at = 1000;
    for (int i = 0; i < 400; ++i) {
        at += 1 + random() % 3000;
        moments.push_back(at);
    }

    std::size_t next = 0;
    while (device.processor.position() < moments.back() + 4 * blockFrames) {
        const std::uint64_t blockStart = device.processor.position();
        // What the device does at the top of each callback.
        clock.publish(blockStart, timeOfSample(static_cast<double>(blockStart)));
        const auto point = clock.read();
        ASSERT_TRUE(point);
        // Events of the moments this block covers reach the audio thread before the next block.
        const std::uint64_t blockEnd = blockStart + blockFrames;
        for (; next < moments.size() && moments[next] < blockEnd; ++next) {
            const auto moment = timeOfSample(static_cast<double>(moments[next]) + 1.0 / 3);
            const auto seen = timeOfSample(static_cast<double>(blockEnd) - 0.5);
            InMessage m = InMessage::paddle('.', next % 2 == 0);
            m.atSample = keyEventSample(*point, moment, seen, rate, blockFrames);
            ASSERT_TRUE(device.queue.push(m));
        }
        device.renderBlock();
    }

    const auto downs = device.sink.keyerSamples(KeyerEvent::Kind::KeyDown);
    const auto ups = device.sink.keyerSamples(KeyerEvent::Kind::KeyUp);
    ASSERT_EQ(downs.size() + ups.size(), moments.size());
    for (std::size_t i = 0; i < moments.size(); ++i) {
        const std::uint64_t edge = i % 2 == 0 ? downs[i / 2] : ups[i / 2];
        EXPECT_EQ(edge, moments[i] + blockFrames) << "edge " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, ConstantLatency,
                         testing::Values(Rate{44100, 128}, Rate{48000, 128}, Rate{48000, 256}),
                         [](const testing::TestParamInfo<Rate> &param) {
                             return std::to_string(static_cast<int>(param.param.rate)) + "_" +
                                    std::to_string(param.param.blockFrames);
                         });

TEST(KeyEventSample, AClockReadingAheadOfNowCannotHoldTheKeyerBack) {
    using Clock = BlockClock::Clock;
    const Clock::time_point t0 = Clock::now();
    const BlockClock::Point point{4800, t0};
    const auto ms = [&](double v) {
        return t0 + std::chrono::duration_cast<Clock::duration>(
                        std::chrono::duration<double, std::milli>(v));
    };
    EXPECT_EQ(keyEventSample(point, ms(1), ms(2), 48000, 128), 4800u + 48 + 128);
    // An event stamped in the future of the moment it is read is taken as read now.
    EXPECT_EQ(keyEventSample(point, ms(50), ms(2), 48000, 128), 4800u + 96 + 128);
    // Long before the clock's point: before sample 0 is sample 0.
    EXPECT_EQ(keyEventSample(point, ms(-1000), ms(2), 48000, 128), 128u);
}

} // namespace
} // namespace tonikey::audio
