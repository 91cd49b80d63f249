#include "curriculum/catalogue.h"
#include "services/ranking_score.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace tonikey;
using services::computeScore;

namespace {

TEST(RankingScore, CountsItemsUpToTheGoalStagesPracticeAndExam) {
    state::Settings settings;
    state::Progress progress;
    const auto &alphabet = curriculum::constantStages().front();
    const auto goal = alphabet.goal;
    const QString first = alphabet.blocks.front().items.front().text;
    // Far past the goal counts only up to it.
    progress.items[alphabet.id][first] = state::ItemStats{goal.rx + 7, goal.tx + 4, 0, 0, {}};
    EXPECT_EQ(computeScore(settings, progress, {}).course, goal.rx * 10 + goal.tx * 15);
    EXPECT_EQ(computeScore(settings, progress, {}).stagesDone, 0);

    // Every item of the stage at its goal completes it.
    for (const auto &block : alphabet.blocks)
        for (const auto &item : block.items)
            progress.items[alphabet.id][item.text] = state::ItemStats{goal.rx, goal.tx, 0, 0, {}};
    state::ExamRecord exam;
    exam.certificate = state::Certificate{};
    const auto score = computeScore(settings, progress, exam);
    EXPECT_EQ(score.stagesDone, 1);
    EXPECT_EQ(score.stages, 250);
    EXPECT_EQ(score.exam, 1000);
    EXPECT_EQ(score.score, score.course + 250 + 1000);
}

TEST(RankingScore, PracticeEntriesBySpeedFactorAndAccuracy) {
    struct Case {
        int chars;
        double accuracy;
        double wpm;
        qint64 points;
    } cases[] = {
        {100, 1.0, 50, 400}, // factor capped at 4
        {100, 1.0, 3, 50},   // factor at least 0.5
        {100, 1.2, 10, 100}, // accuracy capped at 1
        {100, 0.5, 0, 50},   // no speed counts as 10 wpm
        {-5, 1.0, 20, 0},    // negative counts as nothing
        {3, 0.5, 10, 2},     // 1.5 rounds to 2, at the end
    };
    for (const auto &c : cases) {
        state::Progress progress;
        progress.sessions.append(
            state::PracticeEntry{{}, {}, {}, c.accuracy, c.wpm, c.chars, 0, {}});
        EXPECT_EQ(computeScore({}, progress, {}).practice, c.points)
            << c.chars << " " << c.accuracy << " " << c.wpm;
    }
}

TEST(RankingScore, AccuracyOverEveryAnswerOrNoneAndPracticeTimeTexts) {
    state::Progress progress;
    EXPECT_FALSE(computeScore({}, progress, {}).accuracy);
    progress.chars[QStringLiteral("E")] = state::CharStats{3, 4, 1, 4, {}, {}};
    EXPECT_DOUBLE_EQ(*computeScore({}, progress, {}).accuracy, 0.5);

    EXPECT_EQ(services::practiceTimeText(3599), "1h 0min");
    EXPECT_EQ(services::practiceTimeText(7190), "2h 0min");
    EXPECT_EQ(services::practiceTimeText(1770), "30 min");
    EXPECT_EQ(services::practiceTimeText(0), "0 min");
    EXPECT_EQ(services::groupDigits(12345), "12.345");
    EXPECT_EQ(services::firstName(QStringLiteral("  Ana Maria ")), "Ana");
}

TEST(RankingCache, KeepsRowsAndUnknownFieldsThroughStorage) {
    const QByteArray stored =
        R"({"rows":[{"pos":1,"call":null,"name":"Bia","score":12,"stages":0,"accuracy":null,)"
        R"("seconds":60,"me":true},7],"at":"2026-05-20T18:00:00.000Z","later":1})";
    const auto doc = QJsonDocument::fromJson(stored).object();
    const auto cache = services::RankingCache::fromJson(doc, {});
    ASSERT_EQ(cache.rows.size(), 1);
    EXPECT_EQ(cache.rows[0].displayName(), "Bia");
    EXPECT_TRUE(cache.mine());
    const auto again =
        services::RankingCache::fromJson(QJsonDocument::fromJson(cache.toJson()).object(), {});
    EXPECT_EQ(again.rows, cache.rows);
    EXPECT_EQ(again.at, cache.at);
    EXPECT_EQ(again.extra.value(u"later").toInt(), 1);
}

} // namespace
