#include "audio/spacing_stats.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using tonikey::audio::KeyerEvent;
using tonikey::audio::SpacingStats;

namespace {

constexpr double unit = 100; // samples

struct Keyed {
    std::string pattern;
    double gapAfter; // units of silence after the character's last mark
};

// The keyer's events for characters keyed with the given silences after them: elements one unit
// apart, `char` two units into a silence, `word` five units in, as the default settings close them.
std::vector<KeyerEvent> keyerEvents(const std::vector<Keyed> &script) {
    std::vector<KeyerEvent> events;
    double at = 1000;
    for (const Keyed &c : script) {
        for (std::size_t i = 0; i < c.pattern.size(); ++i) {
            if (i > 0)
                at += unit;
            events.push_back({KeyerEvent::Kind::Element, c.pattern[i], std::uint64_t(at)});
            at += (c.pattern[i] == '-' ? 3 : 1) * unit;
        }
        if (c.gapAfter >= 2)
            events.push_back({KeyerEvent::Kind::Char, '.', std::uint64_t(at + 2 * unit)});
        if (c.gapAfter >= 5)
            events.push_back({KeyerEvent::Kind::Word, '.', std::uint64_t(at + 5 * unit)});
        at += c.gapAfter * unit;
    }
    return events;
}

SpacingStats feed(const std::vector<Keyed> &script) {
    SpacingStats stats;
    for (const auto &e : keyerEvents(script))
        stats.keyerEvent(e, unit);
    return stats;
}

TEST(Spacing, LetterAndWordGapsFromKeyerEvents) {
    // C Q, D E with letter gaps of 2.5 and 3.5 and a word gap of 6; a gap of one unit inside a
    // character is no spacing, and the silence after the last character has no gap yet.
    const SpacingStats stats =
        feed({{"-.-.", 2.5}, {"--.-", 6}, {"-..", 3.5}, {"..", 1}, {".", 40}});
    // ".." then "." a unit later are one character (I plus an element): not a letter gap.
    const auto letters = stats.letters();
    EXPECT_EQ(letters.count, 2);
    EXPECT_NEAR(letters.mean, 3.0, 1e-9);
    EXPECT_NEAR(letters.spread, 0.7071, 1e-3);
    const auto words = stats.words();
    EXPECT_EQ(words.count, 1);
    EXPECT_NEAR(words.mean, 6.0, 1e-9);
    EXPECT_EQ(words.spread, 0);

    ASSERT_EQ(stats.recent().size(), 3u);
    EXPECT_EQ(stats.recent()[0].kind, SpacingStats::Kind::Letter);
    EXPECT_NEAR(stats.recent()[0].units, 2.5, 1e-9);
    EXPECT_EQ(stats.recent()[1].kind, SpacingStats::Kind::Word);
    EXPECT_NEAR(stats.recent()[2].units, 3.5, 1e-9);
}

TEST(Spacing, ARestIsNoWordGapAndAResetStartsAfresh) {
    SpacingStats stats = feed({{"-", 20}, {"-", 7}, {"-", 3}, {"-", 1}});
    EXPECT_EQ(stats.words().count, 1) << "twenty units is a rest";
    EXPECT_EQ(stats.letters().count, 1);

    stats.interrupt();
    stats.characterClosed();
    stats.mark(90000, 90100, unit);
    EXPECT_EQ(stats.letters().count, 1) << "no gap across a reset";
}

TEST(Spacing, HandMarksMeasureFromTheirOwnEnds) {
    SpacingStats stats;
    stats.mark(1000, 1450, unit); // a long dash
    stats.characterClosed();
    stats.mark(1650, 1700, unit); // two units after its real end
    stats.characterClosed();
    stats.wordClosed();
    stats.mark(2500, 2600, 80); // the speed rose: ten units of 80
    EXPECT_NEAR(stats.letters().mean, 2.0, 1e-9);
    EXPECT_NEAR(stats.words().mean, 10.0, 1e-9);
}

TEST(Spacing, ThePlotKeepsTheLatestGaps) {
    std::vector<Keyed> script;
    for (std::size_t i = 0; i < SpacingStats::recentLimit + 6; ++i)
        script.push_back({".", 2.0 + 0.01 * double(i)});
    const SpacingStats stats = feed(script);
    EXPECT_EQ(stats.letters().count, int(SpacingStats::recentLimit) + 5);
    ASSERT_EQ(stats.recent().size(), SpacingStats::recentLimit);
    EXPECT_NEAR(stats.recent().back().units, 2.0 + 0.01 * double(SpacingStats::recentLimit + 4),
                1e-6);
}

} // namespace
