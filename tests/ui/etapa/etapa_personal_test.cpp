/*
 * Checks the stages built from the learner's own callsign and name, first part by part and then as
 * a whole. The parts are the decoy generator, the ladder of rising speeds, the yes-or-no
 * recognition and the sending exercise; the stage model at the end ties phases, goals, celebration
 * and reset together. Chance comes from scripted draws, time from the rig's clock and the timers
 * are fired by hand, so the results are exact. Answers and transmissions write to the shared
 * progress, and the counters there decide the phase and the automatic moves.
 */
#include "learner_rig.h"
#include "morse/morse.h"
#include "ui/screens/etapa/call_phases.h"
#include "ui/screens/etapa/etapa_model.h"
#include "ui/screens/etapa/etapa_personal_model.h"

#include <gtest/gtest.h>

namespace tonikey::ui {
namespace {

using Phase = EtapaPersonalModel::Phase;
using test::fire;
using test::LearnerRig;
using test::scripted;

// Shared by all tests below, and several expectations hang on its form: six signs, one of them a
// digit, and no slash.
const QString call = QStringLiteral("PR8JVN");

curriculum::Stage callStage() {
    return curriculum::callsignStage(call);
}

// A decoy has to be a fair trap: as long as the original, different in a single sign, a digit for
// a digit and a letter for a letter. The slash of "PR8JVN/P" must stay where it is.
TEST(Decoy, DiffersInExactlyOneSignOfTheSameKindAndLeavesTheSlash) {
    // Since 41 and 101 share no factor, the draws are the fractions 0/101 to 100/101, each once
    // per cycle and in mixed order: 0, 41/101, 82/101, 22/101 and so on. Both ends of the range
    // are therefore reached.
    QList<double> draws;
    for (int i = 0; i < 101; ++i)
        draws << double((i * 41) % 101) / 101.0;
    const state::RandomSource random = scripted(draws);
    for (const QString &text : {call, QStringLiteral("PR8JVN/P"), QStringLiteral("ANA")}) {
        for (int round = 0; round < 200; ++round) {
            const QString decoy = decoyOf(text, random);
            // Has to stop the test on failure, because the loop below indexes both texts with the
            // same position.
            ASSERT_EQ(decoy.size(), text.size());
            int changed = 0;
            for (qsizetype i = 0; i < text.size(); ++i) {
                if (decoy[i] == text[i])
                    continue;
                ++changed;
                EXPECT_NE(text[i], u'/') << decoy.toStdString();
                EXPECT_EQ(text[i].isDigit(), decoy[i].isDigit()) << decoy.toStdString();
                EXPECT_TRUE(morse::letterSet.contains(decoy[i]) ||
                            morse::digitSet.contains(decoy[i]));
            }
            EXPECT_EQ(changed, 1) << text.toStdString() << " → " << decoy.toStdString();
        }
    }
    // The same sign drawn again is drawn anew: position 0, then "P" for "P", then "Q".
    EXPECT_EQ(decoyOf(call, scripted({0.0, 15.5 / 26, 0.0, 16.5 / 26})), QStringLiteral("QR8JVN"));
}

// The pause after a play depends on what follows: 1500 ms before a repetition at the same speed,
// 2500 ms after the last one at that speed. With two repetitions from 5 to 7 that makes six plays.
TEST(SpeedLadder, PlaysEverySpeedRepeatedWithItsPauses) {
    LearnerRig rig;
    SpeedLadderModel ladder(rig.services(), call);
    ladder.setEndWpm(7);
    ladder.setRepetitions(2);
    ladder.run();
    QList<std::pair<int, int>> plays; // speed, pause after it
    // Without sound a play is over immediately and leaves just its pause, so firing the pause
    // timer steps from play to play. The assertion inside also ends the loop if a running ladder
    // has no pause pending.
    while (ladder.running()) {
        ASSERT_TRUE(ladder.pauseTimer().isActive()) << "a silent play ends at once";
        plays.append({ladder.speed(), ladder.pauseTimer().interval()});
        fire(ladder.pauseTimer());
    }
    const QList<std::pair<int, int>> expected{{5, 1500}, {5, 2500}, {6, 1500},
                                              {6, 2500}, {7, 1500}, {7, 2500}};
    EXPECT_EQ(plays, expected);
}

TEST(SpeedLadder, DefaultLadderAndSettingsThatCrossEachOther) {
    LearnerRig rig;
    SpeedLadderModel ladder(rig.services(), call);
    EXPECT_EQ(ladder.startWpm(), 5);
    EXPECT_EQ(ladder.endWpm(), 20);
    EXPECT_EQ(ladder.repetitions(), 5);
    int plays = 0;
    ladder.run();
    while (ladder.running()) {
        ++plays;
        fire(ladder.pauseTimer());
    }
    // Both ends are played: 5 to 20 are 16 speeds, with five repetitions each, 80 plays.
    EXPECT_EQ(plays, 16 * 5);

    // The order matters: 25 is cut to the end speed of 20, and with the start now at 20 the end
    // cannot go down to 8 either. Neither setter moves the other value.
    ladder.setStartWpm(25);
    EXPECT_EQ(ladder.startWpm(), 20) << "capped at the end speed";
    ladder.setEndWpm(8);
    EXPECT_EQ(ladder.endWpm(), 20) << "raised to the start speed";
}

// The speed begins at the learner's listening speed, rises by one for a right answer and stops at
// 30, so the fourth and fifth questions are both at 30. A wrong answer brings it back to 27.
TEST(CallRecognise, RightAnswersRaiseTheSpeedAndAWrongOneResetsIt) {
    LearnerRig rig(QStringLiteral("indicativo"));
    rig.settings([](state::Settings &s) { s.listenWpm = 27; });
    // 0.2: the own text; 0.7 then a decoy (position and sign draws follow).
    CallRecogniseModel recognise(rig.services(scripted({0.2, 0.2, 0.2, 0.2, 0.2})), callStage(),
                                 {});
    recognise.start();
    QList<int> speeds;
    for (int i = 0; i < 5; ++i) {
        speeds << recognise.speed();
        recognise.answer(true);
        fire(recognise.nextTimer());
    }
    EXPECT_EQ(speeds, (QList<int>{27, 28, 29, 30, 30}));
    // The sixth question is the own call again, so "no" is wrong. It counts as one miss and takes
    // nothing from the five recognitions.
    recognise.answer(false);
    EXPECT_EQ(recognise.outcome(), 2);
    EXPECT_EQ(recognise.streak(), 0);
    EXPECT_FALSE(recognise.nextTimer().isActive()) << "Próximo asks the next one";
    recognise.next();
    EXPECT_EQ(recognise.speed(), 27);
    const state::ItemStats stats =
        state::itemStats(rig.progress(), QStringLiteral("indicativo"), call);
    EXPECT_EQ(stats.rx, 5);
    EXPECT_EQ(stats.rxMiss, 1);
}

// The first draw, 0.9, asks with a decoy, and the next two settle which sign changes and into
// what. Rejecting it shows that the learner knows the own call, so the recognition is credited to
// the call and not to the text played.
TEST(CallRecognise, NoToALookAlikeCountsAsARecognition) {
    LearnerRig rig(QStringLiteral("indicativo"));
    CallRecogniseModel recognise(rig.services(scripted({0.9, 0.5, 0.3})), callStage(), {});
    recognise.start();
    ASSERT_FALSE(recognise.own());
    EXPECT_NE(recognise.played(), call);
    int marked = 0;
    // differs() flags the signs that deviate from the own call, and a decoy deviates in exactly
    // one.
    for (const QVariant &differs : recognise.differs())
        marked += differs.toBool();
    EXPECT_EQ(marked, 1);
    EXPECT_TRUE(recognise.handleKey(Qt::Key_N, QStringLiteral("n"), 0, false));
    EXPECT_EQ(recognise.outcome(), 1);
    EXPECT_EQ(state::itemStats(rig.progress(), QStringLiteral("indicativo"), call).rx, 1);
}

// The history entry belongs to the moment the goal is reached. Starting from three right
// transmissions, the fourth writes nothing, the fifth writes the entry and the sixth adds no
// second one.
TEST(CallSend, TheAttemptThatReachesTheGoalAddsTheOneHistoryEntry) {
    LearnerRig rig(QStringLiteral("indicativo"));
    const curriculum::Stage stage = callStage();
    rig.counts(stage, {stage.blocks[0].items[0]}, 0, 3);
    rig.clockMs = 1000;
    CallSendModel send(rig.services(), stage, QStringLiteral("Indicativo"));
    EXPECT_FALSE(send.guide()) << "two or more right transmissions hide the code";
    // One whole attempt: keys the pattern of every sign, then fires the lock timer in place of
    // waiting. Every sign of the text needs a known pattern, as the lookup is dereferenced.
    const auto keyCall = [&](const QString &text) {
        for (const QString &token : signTokens(text))
            test::key(send.exercise()->decoder(), *morse::patternOf(token));
        fire(send.exercise()->lockTimer());
    };
    // Wrong in the last sign. The code, hidden so far, comes back to help with the next attempt.
    keyCall(QStringLiteral("PR8JVM"));
    EXPECT_TRUE(send.guide());
    keyCall(call);
    EXPECT_TRUE(rig.progress().sessions.isEmpty());
    rig.clockMs = 31'500;
    keyCall(call); // the fifth
    keyCall(call); // beyond the goal
    const QList<state::PracticeEntry> &sessions = rig.progress().sessions;
    ASSERT_EQ(sessions.size(), 1);
    EXPECT_EQ(sessions[0].detail, QStringLiteral("Indicativo"));
    // Six signs times the goal of five, although the learner has keyed three attempts in this
    // visit by then.
    EXPECT_EQ(sessions[0].chars, 6 * 5);
    // From 1000 to 31500 ms are 30.5 seconds, cut to whole ones.
    EXPECT_EQ(sessions[0].seconds, 30);
    // Badges run from the newest to the oldest attempt, so the wrong first one is at index 3.
    ASSERT_EQ(send.badges().size(), 4);
    EXPECT_TRUE(send.badges()[0].ok);
    EXPECT_EQ(send.badges()[3].sent, QStringLiteral("PR8JVM"));
    // The count stops at the goal: this is the sixth right transmission, and the line still says 5
    // of 5.
    EXPECT_EQ(send.line(), QStringLiteral("5 de 5 transmissões corretas · keyer em 15 PPM"));
}

// A learner with callsign and name set. The rig has already navigated before these exist, so the
// stage is entered again afterwards and the model is built last.
struct Personal {
    explicit Personal(const char *stageId) : rig(QString::fromLatin1(stageId)) {
        rig.settings([](state::Settings &s) {
            s.myCall = call;
            s.name = QStringLiteral("Ana");
        });
        rig.session->navigate(QStringLiteral("etapa"), QString::fromLatin1(stageId));
    }
    EtapaPersonalModel &open() {
        model = std::make_unique<EtapaPersonalModel>(*rig.session, rig.services());
        return *model;
    }
    LearnerRig rig;
    std::unique_ptr<EtapaPersonalModel> model;
};

// Any count, even transmissions alone, takes the learner past Conhecer, but Transmitir needs the
// full five recognitions: 0/2 still opens in Reconhecer, 5/0 in Transmitir.
TEST(EtapaPersonal, OpensInThePhaseItsCountersCallFor) {
    const curriculum::Stage stage = callStage();
    const curriculum::Item item = stage.blocks[0].items[0];
    struct Case {
        int rx, tx;
        Phase phase;
    };
    for (const Case &c : {Case{0, 0, Phase::Conhecer}, Case{3, 0, Phase::Reconhecer},
                          Case{0, 2, Phase::Reconhecer}, Case{5, 0, Phase::Transmitir}}) {
        Personal personal("indicativo");
        personal.rig.counts(stage, {item}, c.rx, c.tx);
        EXPECT_EQ(personal.open().phase(), c.phase) << c.rx << "/" << c.tx;
    }
}

// Follows one open model through both moves: first within the stage, then out of it. The name
// stage comes next because this learner has a name.
TEST(EtapaPersonal, GoalAndCompletionMoveOnByThemselves) {
    Personal personal("indicativo");
    const curriculum::Stage stage = callStage();
    const curriculum::Item item = stage.blocks[0].items[0];
    EtapaPersonalModel &model = personal.open();
    EXPECT_EQ(model.eyebrow(), QStringLiteral("Etapa 3 · ") + stage.title);
    model.setPhase(Phase::Reconhecer);
    personal.rig.counts(stage, {item}, 5, 0);
    ASSERT_TRUE(model.advanceTimer().isActive());
    EXPECT_EQ(model.dock()->status(), QStringLiteral("Indo para Transmitir…"));
    fire(model.advanceTimer());
    EXPECT_EQ(model.phase(), Phase::Transmitir);

    // counts() replaces both counters, so the five recognitions have to be given again next to the
    // new transmissions.
    personal.rig.counts(stage, {item}, 5, 5);
    ASSERT_TRUE(model.celebrating());
    EXPECT_EQ(model.headline(), QStringLiteral("Indicativo dominado!"));
    EXPECT_EQ(model.celebrationText(),
              QStringLiteral("Você reconhece e transmite PR8JVN com confiança. 73!"));
    ASSERT_TRUE(model.advanceTimer().isActive());
    fire(model.advanceTimer());
    EXPECT_EQ(personal.rig.session->route(),
              (state::Route{QStringLiteral("etapa"), QStringLiteral("nome")}));
    test::flushDeletes();
}

TEST(EtapaPersonal, ResetOfTheWholeStageReturnsToConhecer) {
    Personal personal("nome");
    // The stage is built with "ANA" while the setting says "Ana": items are stored under the
    // capital form, and the 2/5 below shows that the model finds the seeded counters.
    const curriculum::Stage stage = curriculum::nameStage(QStringLiteral("ANA"));
    personal.rig.counts(stage, stage.blocks[0].items, 2, 1);
    EtapaPersonalModel &model = personal.open();
    EXPECT_EQ(model.phase(), Phase::Reconhecer);
    EXPECT_EQ(model.phaseOptions()[2].value<PhaseOption>().label,
              QStringLiteral("3 · Reconhecer 2/5"));
    // A stage with a single block has no separate lesson to reset, so the whole-stage entry is at
    // index 0 here.
    EXPECT_EQ(model.dock()->entries(), QStringList{QStringLiteral("Zerar a etapa inteira")});
    model.dock()->toggleMenu();
    model.dock()->choose(0);
    model.dock()->confirm();
    EXPECT_EQ(model.phase(), Phase::Conhecer);
    EXPECT_EQ(model.stageScore(), 0);
    test::flushDeletes();
}

} // namespace
} // namespace tonikey::ui
