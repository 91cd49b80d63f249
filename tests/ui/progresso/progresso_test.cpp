#include "state/exam_record.h"
#include "state/learner_state.h"
#include "ui/screens/progresso/progresso_model.h"
#include "ui/screens/progresso/trend_chart.h"
#include "ui/shell/app_session.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tonikey::ui {
namespace {

state::PracticeEntry entry(double accuracy, double wpm = 18, int seconds = 60,
                           const char *kind = "koch") {
    state::PracticeEntry e;
    e.date = QStringLiteral("2026-03-01T12:00:00.000Z");
    e.kind = QString::fromLatin1(kind);
    e.detail = QStringLiteral("Lição 3");
    e.accuracy = accuracy;
    e.wpm = wpm;
    e.seconds = seconds;
    return e;
}

state::Progress withEntries(int count) {
    state::Progress progress;
    for (int i = 0; i < count; ++i) // the last added is the newest
        progress = state::withPracticeEntry(progress, entry(i / 100.0));
    return progress;
}

TEST(ProgressDerivedTest, DurationText) {
    struct Case {
        double seconds;
        const char *text;
    };
    const Case cases[] = {{0, "0 min"},      {29, "0 min"},     {30, "1 min"},
                          {600, "10 min"},   {3599, "1h 0min"}, {5400, "1h 30min"},
                          {7199, "2h 0min"}, {-5, "0 min"},     {86400, "24h 0min"}};
    for (const Case &c : cases)
        EXPECT_EQ(durationText(c.seconds), QLatin1String(c.text)) << c.seconds;
}

TEST(ProgressDerivedTest, RecentEntriesAndTheirAccuracy) {
    struct Case {
        int entries;
        int recent;
        double accuracy; // mean of the newest twenty
    };
    const Case cases[] = {{0, 0, 0.0}, {1, 1, 0.0}, {20, 20, 0.095}, {30, 20, 0.195}};
    for (const Case &c : cases) {
        const state::Progress progress = withEntries(c.entries);
        const auto recent = recentEntries(progress);
        EXPECT_EQ(recent.size(), c.recent) << c.entries;
        if (!recent.isEmpty()) {
            EXPECT_DOUBLE_EQ(recent.first().accuracy, (c.entries - 1) / 100.0) << "newest first";
        }
        EXPECT_NEAR(recentAccuracy(progress), c.accuracy, 1e-12) << c.entries;
    }
    EXPECT_EQ(kindLabel(QStringLiteral("koch")), QStringLiteral("Cópia Koch"));
    EXPECT_EQ(kindLabel(QStringLiteral("trilha")), QStringLiteral("Trilha"));
    EXPECT_EQ(kindLabel(QStringLiteral("transmissao")), QStringLiteral("Transmissão"));
    EXPECT_EQ(kindLabel(QStringLiteral("prova")), QStringLiteral("prova"));
}

TEST(ProgressDerivedTest, HeatMapHasTheFortyOneCharactersColouredFromThreeOutcomes) {
    const QStringList chars = heatMapCharacters();
    EXPECT_EQ(chars.join(QString()), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.=,/?"));

    state::Progress progress;
    progress.chars[QStringLiteral("A")] = {3, 4, 0, 0, {1, 0}, {}};    // two outcomes
    progress.chars[QStringLiteral("B")] = {3, 3, 1, 2, {1, 1, 1}, {}}; // all right
    progress.chars[QStringLiteral("C")] = {0, 3, 0, 0, {0, 0, 0}, {}}; // all wrong
    progress.chars[QStringLiteral("?")] = {0, 0, 2, 3, {1, 1, 0, 1}, {}};
    const QList<HeatTile> tiles = heatTiles(progress);
    ASSERT_EQ(tiles.size(), 41);
    struct Case {
        int at;
        const char *ch, *rx, *tx;
        bool coloured;
        double mastery;
    };
    const Case cases[] = {{0, "A", "75%", "—", false, 0},
                          {1, "B", "100%", "50%", true, 1},
                          {2, "C", "0%", "—", true, 0},
                          {40, "?", "—", "67%", true, 0.75},
                          {3, "D", "—", "—", false, 0}};
    for (const Case &c : cases) {
        const HeatTile &tile = tiles[c.at];
        EXPECT_EQ(tile.ch, QLatin1String(c.ch));
        EXPECT_EQ(tile.rx, QString::fromUtf8(c.rx)) << c.ch;
        EXPECT_EQ(tile.tx, QString::fromUtf8(c.tx)) << c.ch;
        EXPECT_EQ(tile.coloured, c.coloured) << c.ch;
        EXPECT_DOUBLE_EQ(tile.mastery, c.mastery) << c.ch;
    }
}

TEST(ProgressDerivedTest, HistoryRowsAndTheTrendDrawing) {
    state::Progress progress;
    progress = state::withPracticeEntry(progress, entry(0.69, 0, 3600, "transmissao"));
    progress = state::withPracticeEntry(progress, entry(0.7, 20, 90, "trilha"));
    progress = state::withPracticeEntry(progress, entry(0.9, 18.5, 61));
    const QList<HistoryRow> rows = historyRows(progress);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].kind, QStringLiteral("Cópia Koch"));
    EXPECT_EQ(rows[0].accuracy, QStringLiteral("90%"));
    EXPECT_EQ(rows[0].grade, HistoryRow::Grade::Good);
    EXPECT_EQ(rows[0].speed, QStringLiteral("18.5 PPM"));
    EXPECT_EQ(rows[0].duration, QStringLiteral("1 min"));
    EXPECT_EQ(rows[1].grade, HistoryRow::Grade::Fair);
    EXPECT_EQ(rows[1].duration, QStringLiteral("2 min"));
    EXPECT_EQ(rows[2].grade, HistoryRow::Grade::Poor);
    EXPECT_EQ(rows[2].speed, QStringLiteral("—"));
    EXPECT_EQ(rows[2].duration, QStringLiteral("1h 0min"));
    EXPECT_FALSE(rows[0].when.contains(u'T')) << "shown in the local pt-BR form";

    EXPECT_EQ(trendPoints({0.0, 1.0, 0.5}), (QList<QPointF>{{0, 70}, {150, 6}, {300, 38}}));
    EXPECT_EQ(trendPoints({1.0}), (QList<QPointF>{{0, 6}}));
}

class ProgressScreen : public testing::Test {
protected:
    state::MemoryStorage storage;
    state::LearnerState learner{storage};
    AppSession session{learner, nullptr, nullptr};
};

TEST_F(ProgressScreen, FollowsTheRecordsAndStartsEmpty) {
    ProgressoModel model(session);
    EXPECT_EQ(model.practiceTime(), QStringLiteral("0 min"));
    EXPECT_EQ(model.sessions(), 0);
    EXPECT_EQ(model.recentAccuracyText(), QStringLiteral("—"));
    EXPECT_EQ(model.recentAccuracyUnit(), QString());
    EXPECT_FALSE(model.hasTrend());
    EXPECT_FALSE(model.hasHistory());
    EXPECT_EQ(model.heatMap()->rowCount(), 41);
    EXPECT_EQ(model.stages()->rowCount(), 5) << "no callsign, no name: the five shared stages";

    QSignalSpy changed(model.heatMap(), &QAbstractItemModel::dataChanged);
    learner.progress().set(state::withPracticeEntry(withEntries(29), entry(1.0, 18, 5400)));
    state::updateSettings(learner.settings(), [](state::Settings &s) {
        s.kochLesson = 7;
        s.name = QStringLiteral("Ana");
    });
    EXPECT_EQ(model.sessions(), 30);
    EXPECT_EQ(model.practiceTime(), QStringLiteral("1h 59min")); // 29 min + 1h 30min
    EXPECT_EQ(model.kochLesson(), 7);
    EXPECT_TRUE(model.hasTrend());
    EXPECT_EQ(model.trend().size(), 20);
    EXPECT_DOUBLE_EQ(model.trend().last(), 1.0) << "oldest first, newest last";
    EXPECT_EQ(model.history()->rowCount(), 20);
    EXPECT_EQ(model.stages()->rowCount(), 6) << "the name's stage joins";
    EXPECT_EQ(changed.count(), 0) << "no character changed";

    learner.progress().set(state::withChar(learner.progress().value(), QStringLiteral("E"), true,
                                           state::Direction::Rx));
    ASSERT_EQ(changed.count(), 1) << "only the changed tile is redrawn";
    EXPECT_EQ(changed.first().first().value<QModelIndex>().row(), 4);
}

TEST_F(ProgressScreen, ErasingNeedsConfirmationAndKeepsSettingsAndTheExam) {
    state::updateSettings(learner.settings(), [](state::Settings &s) {
        s.kochLesson = 12;
        s.myCall = QStringLiteral("PU2ABC");
    });
    learner.progress().set([](const state::Progress &p) {
        state::Progress next = state::withPracticeEntry(p, entry(0.8));
        next = state::withChar(next, QStringLiteral("A"), true, state::Direction::Tx);
        next.items[QStringLiteral("alfabeto")][QStringLiteral("A")] = {3, 3, 0, 0, {}};
        return next;
    });
    state::ExamStore exam(storage, QString(state::examKey));
    exam.set(state::withExamAttempt(
        exam.value(), {QStringLiteral("2026-03-01T12:00:00.000Z"), 0.9, 0.9, true, {}}));
    const QByteArray examText = *storage.get(QString(state::examKey));

    ProgressoModel model(session);
    model.erase();
    EXPECT_EQ(model.sessions(), 1) << "nothing happens without the question";
    model.askErase();
    EXPECT_TRUE(model.confirming());
    model.cancelErase();
    EXPECT_FALSE(model.confirming());
    EXPECT_EQ(model.sessions(), 1);

    model.askErase();
    model.erase();
    EXPECT_FALSE(model.confirming());
    EXPECT_EQ(learner.progress().value(), *state::defaultProgress());
    EXPECT_EQ(model.sessions(), 0);
    EXPECT_EQ(model.stages()->rows().first().score, 0.0);
    EXPECT_FALSE(model.saving()->failed());
    EXPECT_EQ(learner.settings().value().kochLesson, 12);
    EXPECT_EQ(learner.settings().value().myCall, QStringLiteral("PU2ABC"));
    EXPECT_EQ(*storage.get(QString(state::examKey)), examText);
}

} // namespace
} // namespace tonikey::ui
