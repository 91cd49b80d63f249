#include "state/learner_state.h"
#include "state/settings.h"
#include "ui/keyed/keying_services.h"
#include "ui/screens/koch/koch_model.h"
#include "ui/shell/app_session.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tonikey::ui {
namespace {

// Memory storage whose writes can be made to fail, as a full disk would.
class FlakyStorage final : public state::KeyValueStorage {
public:
    bool failing = false;
    ReadStatus read(const QString &key, QByteArray &value) override {
        return inner.read(key, value);
    }
    bool set(const QString &key, const QByteArray &value) override {
        return failing ? fail(QStringLiteral("disk full")) : inner.set(key, value);
    }
    bool remove(const QString &key) override { return inner.remove(key); }
    bool remove(const QStringList &keys) override { return inner.remove(keys); }
    std::optional<QStringList> keys() override { return inner.keys(); }
    bool isPersistent() const override { return false; }

    state::MemoryStorage inner;
};

class Koch : public testing::Test {
protected:
    Koch() {
        model = std::make_unique<KochModel>(session, &services);
        model->setRandom([this] { return draws.isEmpty() ? 0.0 : draws[drawn++ % draws.size()]; });
        model->setClock([this] { return now; });
    }
    void settings(const std::function<void(state::Settings &)> &change) {
        state::updateSettings(learner.settings(), change);
    }
    const state::Progress &progress() { return learner.progress().value(); }

    FlakyStorage storage;
    state::LearnerState learner{storage};
    AppSession session{learner, nullptr, nullptr};
    KeyingServices services{nullptr, nullptr, &learner.settings()};
    std::unique_ptr<KochModel> model;
    QList<double> draws;
    qsizetype drawn = 0;
    QDateTime now = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
};

TEST_F(Koch, LessonOneDrawsFifteenGroupsOfFiveFromKAndM) {
    draws = {0.1, 0.7, 0.49, 0.51, 0.99};
    EXPECT_EQ(model->title(), QStringLiteral("Lição 1 de 40"));
    EXPECT_EQ(model->newChar(), QStringLiteral("M"));
    EXPECT_EQ(model->phase(), KochModel::Pronto);

    QSignalSpy focus(model.get(), &KochModel::focusCopyRequested);
    model->start();
    EXPECT_EQ(model->phase(), KochModel::Tocando);
    const QStringList groups = model->sent().split(QLatin1Char(' '));
    ASSERT_EQ(groups.size(), 15);
    for (const QString &group : groups)
        EXPECT_EQ(group, QStringLiteral("KMKMM")) << "equal weights: below one half is K";
    EXPECT_FALSE(model->canGoBack());
    EXPECT_FALSE(model->canGoForward()) << "the lesson is fixed while a copy is open";
    EXPECT_EQ(model->focusTimer().interval(), 50);
    EXPECT_TRUE(model->focusTimer().isActive());
    EXPECT_TRUE(focus.wait(1000));
}

TEST_F(Koch, WeakAndNewCharactersComeUpMoreOften) {
    settings([](state::Settings &s) {
        s.kochLesson = 2;
        s.groupCount = 40;
        s.groupSize = 8;
    });
    learner.progress().set([](const state::Progress &p) {
        state::Progress next = p;
        next.chars[QStringLiteral("K")].recent = {1, 1, 1, 1, 1}; // weight 1
        next.chars[QStringLiteral("M")].recent = {0, 0, 0, 0, 0}; // weight 4
        return next;                                              // U new and unpractised: 4
    });
    for (int i = 0; i < 320; ++i)
        draws << (i + 0.5) / 320.0;
    model->start();
    const QString sent = model->sent().remove(QLatin1Char(' '));
    ASSERT_EQ(sent.size(), 320);
    EXPECT_EQ(sent.count(QLatin1Char('K')), 36); // 1/9 of the draws
    EXPECT_EQ(sent.count(QLatin1Char('M')), 142);
    EXPECT_EQ(sent.count(QLatin1Char('U')), 142);
}

TEST_F(Koch, GradingRecordsTheCopyAndNinetyPercentWins) {
    settings([](state::Settings &s) {
        s.groupCount = 5;
        s.groupSize = 2;
        s.listenWpm = 20;
    });
    draws = {0.2}; // every pick K
    struct Case {
        const char *typed;
        int correct;
        bool passed;
        const char *heading;
    };
    const Case cases[] = {
        {"kk kk kk kk kx", 9, true, "Lição vencida!"}, // 9 of 10: exactly 90 %
        {"KK KK KK KK K", 9, true, "Lição vencida!"},  // one missing, nothing extra
        {"KK KK KK KK XX", 8, false, "Quase lá"},
        {"KKKKKKKKKK", 10, true, "Lição vencida!"},   // blanks only separate
        {"KK KK KK KK KK KK", 10, false, "Quase lá"}, // extras cost as misses: 10 / 12
        {"", 0, false, "Quase lá"},
    };
    int entries = 0;
    for (const Case &c : cases) {
        model->start();
        now = now.addSecs(61);
        model->setTyped(QString::fromLatin1(c.typed));
        EXPECT_EQ(model->typed(), QString::fromLatin1(c.typed).toUpper());
        const int rxBefore = progress().chars.value(QStringLiteral("K")).rxTotal;
        model->grade();
        ++entries;
        ASSERT_EQ(model->phase(), KochModel::Resultado) << c.typed;
        ASSERT_TRUE(model->result());
        EXPECT_EQ(model->result()->total, 10);
        EXPECT_EQ(model->result()->correct, c.correct) << c.typed;
        EXPECT_EQ(model->passed(), c.passed) << c.typed;
        EXPECT_EQ(model->canTakeNext(), c.passed);
        EXPECT_EQ(model->resultHeading(), QString::fromUtf8(c.heading));
        EXPECT_TRUE(
            model->resultText().startsWith(QStringLiteral("%1 de 10 caracteres. ").arg(c.correct)));
        EXPECT_TRUE(model->resultText().endsWith(c.passed ? QStringLiteral("próximo caractere.")
                                                          : QStringLiteral("passar de 90%.")));

        // Every expected character counts one reception, right or wrong.
        EXPECT_EQ(progress().chars.value(QStringLiteral("K")).rxTotal, rxBefore + 10);
        ASSERT_EQ(progress().sessions.size(), entries);
        const state::PracticeEntry &entry = progress().sessions.first();
        EXPECT_EQ(entry.kind, QStringLiteral("koch"));
        EXPECT_EQ(entry.detail, QStringLiteral("Lição 1"));
        EXPECT_DOUBLE_EQ(entry.accuracy, model->accuracy());
        EXPECT_EQ(entry.wpm, 20);
        EXPECT_EQ(entry.chars, 10);
        EXPECT_EQ(entry.seconds, 61);
        EXPECT_EQ(entry.date, state::practiceDate(now));
    }
    EXPECT_EQ(progress().chars.value(QStringLiteral("K")).rxOk, 9 + 9 + 8 + 10 + 10);
    EXPECT_EQ(progress().seconds, 61 * entries);
}

TEST_F(Koch, TheComparisonMarksEveryToken) {
    settings([](state::Settings &s) {
        s.groupCount = 5;
        s.groupSize = 2;
    });
    draws = {0.2, 0.2, 0.8, 0.8}; // KK MM KK MM KK
    model->start();
    ASSERT_EQ(model->sent(), QStringLiteral("KK MM KK MM KK"));
    model->setTyped(QStringLiteral("KM MM\nKK MM KKE"));
    model->grade();
    AlignmentList *list = model->comparison();
    QStringList seen;
    for (int row = 0; row < list->rowCount(); ++row) {
        const QModelIndex at = list->index(row);
        const int mark = at.data(AlignmentList::Mark).toInt();
        const char code = "owme"[mark];
        seen << QString(QLatin1Char(code)) + at.data(AlignmentList::Token).toString() +
                    at.data(AlignmentList::TypedToken).toString();
    }
    EXPECT_EQ(seen.join(QLatin1Char(',')),
              QStringLiteral("oKK,wKM,o  ,oMM,oMM,o  ,oKK,oKK,o  ,oMM,oMM,o  ,oKK,oKK,eEE"));
}

TEST_F(Koch, LessonsMoveOnlyWhenTheLearnerTakesThem) {
    settings([](state::Settings &s) {
        s.groupCount = 5;
        s.groupSize = 2;
    });
    draws = {0.2};
    model->followingLesson();
    EXPECT_EQ(learner.settings().value().kochLesson, 2) << "the header needs no pass";
    EXPECT_EQ(model->phase(), KochModel::Pronto);
    EXPECT_EQ(model->newChar(), QStringLiteral("U"));
    model->previousLesson();
    model->previousLesson();
    EXPECT_EQ(learner.settings().value().kochLesson, 1);

    model->start();
    model->setTyped(model->sent());
    model->grade();
    ASSERT_TRUE(model->passed());
    model->takeNext();
    EXPECT_EQ(learner.settings().value().kochLesson, 2);
    EXPECT_EQ(model->phase(), KochModel::Pronto);

    settings([](state::Settings &s) { s.kochLesson = 40; });
    EXPECT_FALSE(model->canGoForward());
    EXPECT_EQ(model->newChar(), QStringLiteral("X"));
    model->start();
    model->setTyped(model->sent());
    model->grade();
    EXPECT_TRUE(model->passed());
    EXPECT_FALSE(model->canTakeNext()) << "no lesson after the fortieth";
    model->takeNext();
    EXPECT_EQ(learner.settings().value().kochLesson, 40);
}

TEST_F(Koch, ChipsShowTheLessonAndTracksOnlyWithThreeOutcomes) {
    settings([](state::Settings &s) { s.kochLesson = 3; });
    learner.progress().set([](const state::Progress &p) {
        state::Progress next = p;
        next.chars[QStringLiteral("K")].recent = {1, 0};
        next.chars[QStringLiteral("M")].recent = {1, 1, 0, 1};
        next.chars[QStringLiteral("R")].recent = {1, 1, 1}; // new character: no track
        next.chars[QStringLiteral("E")].recent = {1, 1, 1}; // outside the lesson
        return next;
    });
    const QList<KochChip> &chips = model->chips()->chips();
    ASSERT_EQ(chips.size(), 41);
    EXPECT_EQ(chips[0].ch, QStringLiteral("K"));
    EXPECT_TRUE(chips[0].learned);
    EXPECT_FALSE(chips[0].hasTrack) << "two outcomes are not enough";
    EXPECT_TRUE(chips[1].hasTrack);
    EXPECT_DOUBLE_EQ(chips[1].mastery, 0.75);
    EXPECT_TRUE(chips[3].isNew);
    EXPECT_FALSE(chips[3].hasTrack);
    EXPECT_FALSE(chips[4].learned);
    EXPECT_FALSE(chips[4].hasTrack);
    EXPECT_EQ(chips[4].pattern, QStringLiteral("."));
    EXPECT_EQ(chips[13].ch, QStringLiteral("."));
    const QModelIndex k = model->chips()->index(0);
    EXPECT_EQ(k.data(KochChipList::Tooltip).toString(), QStringLiteral("K  −·−"));
}

TEST_F(Koch, LeavingBeforeGradingRecordsNothingAndARefusedWriteCanBeRetried) {
    model->start();
    model->setTyped(QStringLiteral("KMKM"));
    model.reset();
    EXPECT_TRUE(progress().sessions.isEmpty());
    EXPECT_TRUE(progress().chars.isEmpty());

    model = std::make_unique<KochModel>(session, &services);
    model->start();
    storage.failing = true;
    model->grade();
    EXPECT_TRUE(model->saving()->failed());
    EXPECT_EQ(progress().sessions.size(), 1) << "the record stays in memory";
    EXPECT_FALSE(storage.inner.get(QString(state::progressKey)).has_value());
    model->saving()->retry();
    EXPECT_TRUE(model->saving()->failed());
    storage.failing = false;
    model->saving()->retry();
    EXPECT_FALSE(model->saving()->failed());
    EXPECT_TRUE(storage.inner.get(QString(state::progressKey))->contains("\"koch\""));
}

} // namespace
} // namespace tonikey::ui
