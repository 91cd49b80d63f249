/*
 * Checks the Koch lesson functions on fixed input: which characters a lesson holds, how each is
 * weighted by past outcomes, and how weights and a draw between 0 and 1 give one character or
 * whole groups. The random source is passed in as a callable, so the tests supply known draws and
 * can expect exact text. Weights depend on a Progress built in memory; no storage is involved.
 */
#include "state/koch.h"

#include <gtest/gtest.h>

namespace tonikey::state {
namespace {

CharStats withRecent(QList<int> recent) {
    CharStats stats;
    stats.recent = std::move(recent);
    return stats;
}

TEST(KochTest, LessonCharactersAndNewCharacter) {
    struct Case {
        int lesson;
        const char *chars;
        const char *newChar;
    };
    // Lesson n holds the first n + 1 characters of the course, so lesson 40 holds all 41, and the
    // new character is the last one.
    const Case cases[] = {
        {1, "KM", "M"},
        {2, "KMU", "U"},
        {40, "KMURESNAPTLWI.JZ=FOY,VG5/Q92H38B?47C1D60X", "X"},
        // Stored lessons outside the course read as its nearest end.
        {0, "KM", "M"},
        {-3, "KM", "M"},
        {41, "KMURESNAPTLWI.JZ=FOY,VG5/Q92H38B?47C1D60X", "X"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(kochLessonChars(c.lesson), QString::fromLatin1(c.chars)) << c.lesson;
        EXPECT_EQ(kochNewChar(c.lesson), QString::fromLatin1(c.newChar)) << c.lesson;
    }
}

TEST(KochTest, WeightsFavourWeakCharactersAndTheNewOne) {
    Progress progress;
    progress.chars[QStringLiteral("K")] = withRecent({1, 1, 1, 1}); // known: 1
    progress.chars[QStringLiteral("M")] = withRecent({0, 0, 0});    // always missed: 4
    progress.chars[QStringLiteral("U")] = withRecent({1, 1});       // two outcomes: unpractised
    progress.chars[QStringLiteral("R")] = withRecent({1, 0, 1});    // 1 + 3 × 1/3

    EXPECT_EQ(kochWeights(QStringLiteral("KM"), progress), (QList<double>{1.0, 4.0}))
        << "no bonus while the lesson has only two characters";
    EXPECT_EQ(kochWeights(QStringLiteral("KMU"), progress), (QList<double>{1.0, 4.0, 4.0}))
        << "U unpractised (2.5) plus the new character's 1.5";
    const QList<double> four = kochWeights(QStringLiteral("KMUR"), progress);
    ASSERT_EQ(four.size(), 4);
    // U is no longer last here, so it loses the 1.5 it had in KMU and falls back to 2.5.
    EXPECT_DOUBLE_EQ(four[2], 2.5);
    EXPECT_DOUBLE_EQ(four[3], 2.0 + 1.5);
    // A character without outcomes counts as half missed: 1 + 3 × 0.5 = 2.5.
    EXPECT_EQ(kochWeights(QStringLiteral("KM"), Progress{}), (QList<double>{2.5, 2.5}));
}

TEST(KochTest, PickWalksTheWeightsAndFallsBackToTheLast) {
    const QString chars = QStringLiteral("KMU");
    const QList<double> weights{1.0, 4.0, 4.0}; // sum 9: K up to 1/9, M up to 5/9, U beyond
    struct Case {
        double draw;
        const char *ch;
    };
    // Upper bounds are inclusive. 1/9 of the sum 9 is 1.0 and still gives K, while 0.112 gives
    // 1.008 and moves on to M.
    const Case cases[] = {{0.0, "K"},
                          {1.0 / 9.0, "K"},
                          {0.112, "M"},
                          {5.0 / 9.0, "M"},
                          {0.556, "U"},
                          {0.999, "U"},
                          // A draw past 1 (rounding) leaves no character: the last one.
                          {1.5, "U"}};
    for (const Case &c : cases) {
        const double draw = c.draw;
        EXPECT_EQ(kochPick(chars, weights, [draw] { return draw; }), QLatin1String(c.ch)) << c.draw;
    }
    EXPECT_TRUE(kochPick(QString(), {}, [] { return 0.5; }).isEmpty());

    // Evenly spread draws land in proportion to the weights.
    int count[3] = {0, 0, 0};
    int i = 0;
    // The half step keeps draws off the bounds: the first 100 of 900 fall below 1/9, the next 400
    // below 5/9.
    const RandomSource even = [&i] { return (i++ % 900 + 0.5) / 900.0; };
    for (int n = 0; n < 900; ++n)
        ++count[chars.indexOf(kochPick(chars, weights, even))];
    EXPECT_EQ(count[0], 100);
    EXPECT_EQ(count[1], 400);
    EXPECT_EQ(count[2], 400);
}

TEST(KochTest, GroupsAreCountGroupsOfSizePicks) {
    int i = 0;
    // With equal weights 0.1 picks K and 0.9 picks M. A draw spent on a space would make the
    // second group start with M.
    const RandomSource alternate = [&i] { return (i++ % 2) ? 0.9 : 0.1; };
    EXPECT_EQ(kochGroups(QStringLiteral("KM"), {1.0, 1.0}, 3, 4, alternate),
              QStringLiteral("KMKM KMKM KMKM"));
}

} // namespace
} // namespace tonikey::state
