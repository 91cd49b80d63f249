// The exam screen's model over a real session in memory: keying, the receive passes on the real
// audio client (SDL's disk driver), grading, the attempt record and the certificate.
#include "exam/exam.h"
#include "keying/key_codes.h"
#include "morse/morse.h"
#include "state/learner_state.h"
#include "support/keying_rig.h"
#include "ui/screens/prova/prova_model.h"
#include "ui/shell/app_session.h"

#include <QKeyEvent>
#include <QTest>
#include <QTimeZone>
#include <QWindow>
#include <gtest/gtest.h>

namespace tonikey::ui {
namespace {

struct Session {
    Session() { session.settingsObject()->setExamOpen(true); }
    state::MemoryStorage storage;
    state::LearnerState learner{storage};
    keying::Paddles paddles{[](char, bool) {}};
    AppSession session{learner, &paddles, nullptr};
    QDateTime now = QDateTime(QDate(2025, 1, 2), QTime(13, 4, 5, 678), QTimeZone::utc());
    // Fixed draws: sentence 0 to transmit, sentence 1 to copy.
    std::unique_ptr<ProvaModel> exam() {
        return std::make_unique<ProvaModel>(
            session, [] { return 0.0; }, [this] { return now; });
    }
    const state::ExamRecord &record() { return session.exam(); }
};

// Keys `letters` through the model as the keyer reports elements and character ends.
void key(ProvaModel &model, const QString &letters) {
    for (const QChar c : letters) {
        for (const QChar e : morse::patternOf(QString(c)).value_or(QStringLiteral("......")))
            model.addElement(e);
        model.closeCharacter();
    }
}

// The letters with every one from `correct` on replaced by a wrong one.
QString withMistakes(const QString &letters, int correct) {
    QString out = letters;
    for (qsizetype i = correct; i < out.size(); ++i)
        out[i] = out[i] == u'E' ? u'T' : u'E';
    return out;
}

TEST(ProvaModel, APassIsRecordedAndIssuesOneCertificate) {
    Session s;
    s.session.settingsObject()->update({{QStringLiteral("myCall"), QStringLiteral("PU2ABC")},
                                        {QStringLiteral("name"), QStringLiteral("Ana")}});
    auto model = s.exam();
    EXPECT_EQ(model->transmitSentence(), exam::examSentences()[0]);
    EXPECT_EQ(model->receiveSentence(), exam::examSentences()[1]);
    model->start();
    ASSERT_EQ(model->phase(), ProvaModel::Phase::Transmit);

    const QString letters = exam::examLetters(model->transmitSentence());
    key(*model, letters.left(letters.size() - 1));
    EXPECT_FALSE(model->transmitEndTimer().isActive());
    key(*model, letters.right(1));
    EXPECT_EQ(model->currentExpected(), QStringLiteral("✓"));
    // Input stops once all are keyed; the part ends by itself a moment later.
    key(*model, QStringLiteral("EEE"));
    EXPECT_EQ(model->keyedCount(), letters.size());
    ASSERT_TRUE(model->transmitEndTimer().isActive());
    EXPECT_EQ(model->transmitEndTimer().interval(), 700);
    test::fire(model->transmitEndTimer());
    ASSERT_EQ(model->phase(), ProvaModel::Phase::Receive);

    model->setCopy(exam::examSentences()[1].toLower());
    EXPECT_EQ(model->copy(), exam::examSentences()[1]);
    model->endReceive();
    ASSERT_EQ(model->phase(), ProvaModel::Phase::Result);
    EXPECT_TRUE(model->passed());
    EXPECT_EQ(model->resultTitle(), QStringLiteral("Parabéns, Ana! Você passou."));
    ASSERT_EQ(s.record().attempts.size(), 1);
    EXPECT_EQ(s.record().attempts[0].date, QStringLiteral("2025-01-02T13:04:05.678Z"));
    EXPECT_TRUE(s.record().attempts[0].passed);
    EXPECT_FALSE(s.record().certificate.has_value()) << "issued only on request";

    model->setCertificateName(QStringLiteral("   "));
    EXPECT_FALSE(model->canIssue());
    model->issueCertificate();
    EXPECT_FALSE(s.record().certificate.has_value());

    model->setCertificateName(QStringLiteral("  Ana Souza "));
    s.now = s.now.addSecs(30);
    model->issueCertificate();
    ASSERT_TRUE(s.record().certificate.has_value());
    const state::Certificate &c = *s.record().certificate;
    EXPECT_EQ(c.name, QStringLiteral("Ana Souza"));
    EXPECT_EQ(c.call, QStringLiteral("PU2ABC"));
    EXPECT_EQ(c.date, QStringLiteral("2025-01-02T13:04:35.678Z"));
    EXPECT_EQ(c.id, exam::certificateCode(c.name, c.call, c.date));
    EXPECT_DOUBLE_EQ(c.tx, 1.0);
    EXPECT_DOUBLE_EQ(c.rx, 1.0);
    EXPECT_EQ(c.version, QStringLiteral("0.7.1"));
    EXPECT_EQ(s.session.screen(), QStringLiteral("certificado"));
    EXPECT_EQ(s.record().attempts.size(), 1) << "issuing adds no attempt";
}

TEST(ProvaModel, AFailedAttemptIsRecordedWithoutACertificateAndRetryDrawsAgain) {
    Session s;
    auto model = s.exam();
    model->start();
    const QString letters = exam::examLetters(model->transmitSentence());
    // One letter short of 70 % in the transmit part; a perfect copy.
    const int needed = int((letters.size() * 7 + 9) / 10);
    key(*model, withMistakes(letters, needed - 1));
    test::fire(model->transmitEndTimer());
    model->setCopy(model->receiveSentence());
    model->endReceive();
    EXPECT_FALSE(model->txPassed());
    EXPECT_TRUE(model->rxPassed());
    EXPECT_FALSE(model->passed());
    EXPECT_EQ(model->txBadge(),
              QStringLiteral("%1 de %2 · %3")
                  .arg(needed - 1)
                  .arg(letters.size())
                  .arg(exam::percentText(double(needed - 1) / double(letters.size()))));
    ASSERT_EQ(s.record().attempts.size(), 1);
    EXPECT_FALSE(s.record().attempts[0].passed);
    model->issueCertificate();
    EXPECT_FALSE(s.record().certificate.has_value());

    model->retry();
    EXPECT_EQ(model->phase(), ProvaModel::Phase::Intro);
    EXPECT_EQ(model->keyedCount(), 0);
    EXPECT_EQ(model->copy(), QString());
    EXPECT_EQ(model->attempts()->rowCount(), 1);
    EXPECT_EQ(model->attempts()->data(model->attempts()->index(0), ProvaAttemptList::PassedRole),
              false);

    // At exactly 70 % the part passes.
    model->start();
    key(*model, withMistakes(letters, needed));
    test::fire(model->transmitEndTimer());
    model->setCopy(model->receiveSentence());
    model->endReceive();
    EXPECT_TRUE(model->txPassed());
    EXPECT_EQ(s.record().attempts.size(), 2);
}

TEST(ProvaModel, EndingAtOnceCountsEverythingMissingAndALockedExamDoesNotStart) {
    Session s;
    s.session.settingsObject()->setExamOpen(false);
    auto model = s.exam();
    EXPECT_FALSE(model->open());
    model->start();
    EXPECT_EQ(model->phase(), ProvaModel::Phase::Intro);
    model->unlock();
    EXPECT_TRUE(s.session.settings().examOpen);
    EXPECT_TRUE(model->open());

    model->start();
    model->endTransmit();
    model->endReceive();
    EXPECT_DOUBLE_EQ(model->txAccuracy(), 0);
    EXPECT_DOUBLE_EQ(model->rxAccuracy(), 0);
    for (int row = 0; row < model->txMarks()->rowCount(); ++row)
        EXPECT_EQ(model->txMarks()->data(model->txMarks()->index(row), ProvaMarkList::MarkRole),
                  QVariant::fromValue(ProvaMarkList::MarkKind::Missing));
    EXPECT_EQ(model->txMarks()->rowCount(), exam::examLetters(model->transmitSentence()).size());
}

TEST(ProvaModel, TheTypingKeysKeyAndAPaddleKeyIsLeftToThePaddle) {
    Session s;
    s.session.settingsObject()->update({{QStringLiteral("dotKey"), QStringLiteral("Period")}});
    auto model = s.exam();
    QWindow window;
    model->setWindow(&window);
    const auto native = [](const char *code) {
        for (const keying::NativeKey &k : keying::linuxKeys()) {
            if (QLatin1String(k.code) == QLatin1String(code))
                return k.native + 8;
        }
        return 0u;
    };
    const auto press = [&](const char *code, Qt::KeyboardModifiers mods = Qt::NoModifier,
                           bool repeat = false) {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_unknown, mods, native(code), native(code), 0,
                        QString(), repeat);
        QCoreApplication::sendEvent(&window, &event);
        return event.isAccepted();
    };
    press("Minus"); // not in the transmit part yet
    model->start();
    press("NumpadDecimal");
    press("Minus");
    press("Minus", Qt::NoModifier, true); // repeat: ignored
    press("Minus", Qt::ControlModifier);  // a shortcut: ignored
    press("Period");                      // the dot paddle's key: the paddle's alone
    EXPECT_EQ(model->currentPattern(), QStringLiteral(".-"));
    press("NumpadSubtract");
    press("Space");
    press("Space"); // an empty pattern closes nothing
    EXPECT_EQ(model->keyed(), QStringList{QStringLiteral("W")});
    for (const QChar e : QStringLiteral("-.-.-.-.-.-"))
        model->addElement(e);
    model->closeCharacter();
    EXPECT_EQ(model->keyed().last(), QStringLiteral("*")) << "a pattern that spells nothing";
}

TEST(ProvaModel, ReceivePassesFallInSpeedWithPausesBetween) {
    test::Rig rig(true);
    KeyingServices::provide(rig.services.get());
    Session s;
    auto model = s.exam();
    model->start();
    model->endTransmit();
    ASSERT_EQ(model->receiveState(), ProvaModel::ReceiveState::Ready);
    model->startReceive();
    const auto statusOf = [&](int pass) { return model->passes()->status(pass); };
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        ASSERT_EQ(model->receiveState(), ProvaModel::ReceiveState::Playing);
        EXPECT_EQ(model->currentPass(), pass);
        EXPECT_EQ(statusOf(pass), ProvaPassList::PassStatus::Playing);
        if (pass > 0) {
            EXPECT_EQ(statusOf(pass - 1), ProvaPassList::PassStatus::Done);
        }
        if (pass < 2) {
            EXPECT_EQ(statusOf(pass + 1), ProvaPassList::PassStatus::Waiting);
        }
        // Let it sound a little, then end the pass as its schedule's end would.
        QTRY_VERIFY(rig.client->pendingPlays() > 0);
        rig.client->stop();
        if (pass < 2) {
            QTRY_COMPARE(model->receiveState(), ProvaModel::ReceiveState::Pause);
            EXPECT_EQ(statusOf(pass), ProvaPassList::PassStatus::Pause);
            EXPECT_EQ(model->pauseTimer().interval(), 5000);
            test::fire(model->pauseTimer());
        }
    }
    QTRY_COMPARE(model->receiveState(), ProvaModel::ReceiveState::Done);
    for (int pass = 0; pass < 3; ++pass)
        EXPECT_EQ(statusOf(pass), ProvaPassList::PassStatus::Done);
    model->endReceive();
    EXPECT_EQ(model->phase(), ProvaModel::Phase::Result);
    model.reset();
    KeyingServices::provide(nullptr);
}

} // namespace
} // namespace tonikey::ui
