#include "audio/straight_key_decoder.h"
#include "support/hand_keying.h"

#include <gtest/gtest.h>

using tonikey::audio::KeyerConfig;
using tonikey::audio::KeyerEvent;
using tonikey::audio::StraightKeyDecoder;
using tonikey::test::decodeEdges;
using tonikey::test::HandCase;
using tonikey::test::HandKeyer;
using tonikey::test::HandTiming;

namespace tonikey::test {
// Names a failing case by its text and speeds.
void PrintTo(const HandCase &c, std::ostream *os) {
    *os << c.text << " at " << c.fromWpm << "->" << c.toWpm << " wpm, configured "
        << c.configuredWpm;
}

} // namespace tonikey::test

namespace {

class HandKeyed : public ::testing::TestWithParam<HandCase> {};

TEST_P(HandKeyed, DecodesToTheText) {
    const HandCase &c = GetParam();
    for (const double rate : {44100.0, 48000.0}) {
        HandTiming timing;
        timing.fromWpm = c.fromWpm;
        timing.toWpm = c.toWpm;
        timing.seed = c.seed;
        timing.sampleRate = rate;
        HandKeyer hand(timing);
        EXPECT_EQ(decodeEdges(hand.edges(c.text), c.configuredWpm, rate).toStdString(), c.text)
            << "at " << rate << " Hz";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, HandKeyed, ::testing::ValuesIn(tonikey::test::handKeyedTable));

std::vector<KeyerEvent> key(StraightKeyDecoder &d, std::initializer_list<std::uint64_t> edges) {
    std::vector<KeyerEvent> out;
    bool down = true;
    for (const std::uint64_t sample : edges) {
        if (down)
            d.keyDown(sample, out);
        else
            d.keyUp(sample, out);
        down = !down;
    }
    return out;
}

KeyerConfig at(double wpm) {
    KeyerConfig config;
    config.wpm = wpm;
    return config;
}

// 12 wpm at 1000 Hz: a unit is 100 samples, the estimate starts exactly there and exact marks
// keep it there.
TEST(StraightKey, ElementsAreStampedAtTheKeyDownAndGapsCloseAtTheirThresholds) {
    StraightKeyDecoder d(1000, at(12));
    auto events = key(d, {1000, 1100, 1200, 1500}); // dot, one-unit space, dash
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, KeyerEvent::Kind::Element);
    EXPECT_EQ(events[0].element, '.');
    EXPECT_EQ(events[0].sample, 1000u);
    EXPECT_EQ(events[1].element, '-');
    EXPECT_EQ(events[1].sample, 1200u);
    EXPECT_NEAR(d.unitSamples(), 100, 1e-9);

    // The character closes two units after the last key-up, the word five.
    EXPECT_EQ(d.nextDeadline(), 1700u);
    events.clear();
    d.advanceTo(1699, events);
    EXPECT_TRUE(events.empty());
    d.advanceTo(1700, events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, KeyerEvent::Kind::Char);
    EXPECT_EQ(events[0].sample, 1700u);
    EXPECT_EQ(d.nextDeadline(), 2000u);
    // A late look sees both: nothing is lost when the caller polls rarely.
    events.clear();
    d.advanceTo(5000, events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, KeyerEvent::Kind::Word);
    EXPECT_EQ(events[0].sample, 2000u);
    EXPECT_FALSE(d.nextDeadline().has_value());
    d.advanceTo(9000, events);
    EXPECT_EQ(events.size(), 1u) << "more silence closes nothing more";
}

TEST(StraightKey, AKeyDownAfterTheThresholdsClosesTheGapsFirst) {
    StraightKeyDecoder d(1000, at(12));
    const auto events = key(d, {1000, 1100, 3000, 3100});
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[1].kind, KeyerEvent::Kind::Char);
    EXPECT_EQ(events[2].kind, KeyerEvent::Kind::Word);
    EXPECT_EQ(events[3].kind, KeyerEvent::Kind::Element);
    EXPECT_EQ(events[3].sample, 3000u);
}

TEST(StraightKey, ResetDropsTheCharacterAndTheMarkHeldAcrossIt) {
    StraightKeyDecoder d(1000, at(12));
    std::vector<KeyerEvent> events;
    d.keyDown(1000, events);
    d.keyUp(1100, events);
    d.keyDown(1200, events);
    d.reset();
    d.keyUp(1500, events);
    d.advanceTo(9000, events);
    ASSERT_EQ(events.size(), 1u) << "only the dot before the reset, and no char or word";
    EXPECT_EQ(events[0].kind, KeyerEvent::Kind::Element);

    d.keyDown(10000, events);
    d.keyUp(10300, events);
    d.advanceTo(20000, events);
    ASSERT_EQ(events.size(), 4u) << "keying after the reset works as before";
    EXPECT_EQ(events[1].element, '-');
}

TEST(StraightKey, RepeatedEdgesChangeNothing) {
    StraightKeyDecoder d(1000, at(12));
    const auto events = key(d, {1000, 1100});
    std::vector<KeyerEvent> more;
    d.keyUp(1150, more);
    EXPECT_TRUE(more.empty());
    d.keyDown(1200, more);
    d.keyDown(1250, more);
    d.keyUp(1300, more);
    ASSERT_EQ(more.size(), 1u);
    EXPECT_EQ(more[0].sample, 1200u);
    EXPECT_EQ(events.size(), 1u);
}

// The learner keys far faster and far slower than the setting; the estimate follows them.
TEST(StraightKey, TheSpeedFollowsTheHand) {
    for (const double wpm : {8.0, 25.0}) {
        HandTiming timing;
        timing.fromWpm = timing.toWpm = wpm;
        timing.seed = 11;
        HandKeyer hand(timing);
        KeyerConfig config = at(15);
        StraightKeyDecoder d(48000, config);
        std::vector<KeyerEvent> events;
        for (const auto &edge : hand.edges("PARIS PARIS PARIS PARIS")) {
            if (edge.down)
                d.keyDown(edge.sample, events);
            else
                d.keyUp(edge.sample, events);
        }
        EXPECT_NEAR(d.wpm(), wpm, wpm * 0.12);
    }
}

TEST(StraightKey, ANewSpeedSettingRestartsTheEstimate) {
    StraightKeyDecoder d(1000, at(12));
    key(d, {1000, 1050, 1100, 1150}); // two fast dots pull the unit down
    EXPECT_LT(d.unitSamples(), 90);
    d.configure(at(12));
    EXPECT_LT(d.unitSamples(), 90) << "the same speed again keeps what was learned";
    d.configure(at(20));
    EXPECT_NEAR(d.unitSamples(), 60, 1e-9);
}

} // namespace
