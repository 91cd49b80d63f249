#include "services/survey.h"

#include <gtest/gtest.h>

using namespace tonikey::services;

namespace {

TEST(SurveyState, FirstMonthDrawsFromThreeDaysAheadOrSkipsTheMonth) {
    // 29 May (31 days): day 32 is past the end, so no question this month.
    const auto late = bringUpToDate(std::nullopt, QDate(2026, 5, 29), 0.3);
    EXPECT_TRUE(late.done);
    EXPECT_EQ(late.day, 31);
    EXPECT_FALSE(isDue(late, QDate(2026, 5, 31)));
    // 10 June (30 days): from 13 to 30.
    EXPECT_EQ(bringUpToDate(std::nullopt, QDate(2026, 6, 10), 0.0).day, 13);
    EXPECT_EQ(bringUpToDate(std::nullopt, QDate(2026, 6, 10), 0.999).day, 30);
    // The next month draws from its whole length and is open again.
    const auto june = bringUpToDate(late, QDate(2026, 6, 1), 0.999);
    EXPECT_EQ(june.day, 30);
    EXPECT_FALSE(june.done);
}

TEST(SurveyState, PendingAnswersCarryOverAndUnreadableStateCountsAsNone) {
    SurveyState may{"2026-05", 20, true, SurveyAnswer{6, "x", "PY2ABC", "0.7.1"}};
    const auto june = bringUpToDate(may, QDate(2026, 6, 3), 0.0);
    EXPECT_EQ(june.month, "2026-06");
    EXPECT_EQ(june.day, 1);
    EXPECT_EQ(june.pending, may.pending);
    EXPECT_TRUE(isDue(june, QDate(2026, 6, 3)));
    EXPECT_EQ(bringUpToDate(may, QDate(2026, 5, 31), 0.5), may) << "same month stays";
    EXPECT_EQ(SurveyState::fromJson(june.toJson()), june);
    EXPECT_FALSE(SurveyState::fromJson("{not json"));
}

TEST(SurveyState, ScoreCategories) {
    EXPECT_EQ(categoryOf(10), ScoreCategory::Promoter);
    EXPECT_EQ(categoryOf(9), ScoreCategory::Promoter);
    EXPECT_EQ(categoryOf(8), ScoreCategory::Passive);
    EXPECT_EQ(categoryOf(7), ScoreCategory::Passive);
    EXPECT_EQ(categoryOf(6), ScoreCategory::Detractor);
    EXPECT_EQ(categoryOf(0), ScoreCategory::Detractor);
}

} // namespace
