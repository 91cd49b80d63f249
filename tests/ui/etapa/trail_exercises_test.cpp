/*
 * Exercises the trail's phases on their own, without the stage model around them: listening,
 * getting to know the signs, the echo drill, sending, and copying practice. Each test builds one
 * model from the rig's services, feeds it answers, keys or Morse patterns, and reads the outcome
 * from the model and from the shared progress. Scripted draws decide which question comes, and
 * timers are fired by hand. The history of a visit is written when its model is destroyed, so the
 * tests for it close an inner scope before they look.
 */
#include "learner_rig.h"
#include "ui/trail/block_practice_model.h"
#include "ui/trail/echo_drill_model.h"
#include "ui/trail/hear_phase_model.h"
#include "ui/trail/know_phase_model.h"
#include "ui/trail/send_phase_model.h"

#include <gtest/gtest.h>

namespace tonikey::ui {
namespace {

using test::fire;
using test::LearnerRig;
using test::scripted;

const curriculum::Stage &alfabeto() {
    return *curriculum::stageById(u"alfabeto");
}

QList<curriculum::Item> itemsOf(const curriculum::Stage &stage, qsizetype block) {
    return stage.blocks[block].items;
}

// The place of an option depends on the draws, so tests look it up by text. Returns -1 when the
// text is not offered.
int optionIndex(const HearPhaseModel &hear, const QString &text) {
    for (qsizetype i = 0; i < hear.optionRows().size(); ++i)
        if (hear.optionRows()[i].text == text)
            return int(i);
    return -1;
}

// The first option that is not the answer, or -1 if there is none. It reads the current question,
// so it has to be called again after next().
int wrongOption(const HearPhaseModel &hear) {
    for (qsizetype i = 0; i < hear.optionRows().size(); ++i)
        if (hear.optionRows()[i].text != hear.questionText())
            return int(i);
    return -1;
}

// next() is called without answering, as the rule holds for skipped questions too.
TEST(HearPhase, NeverAsksTheSameItemTwiceInARow) {
    LearnerRig rig;
    const curriculum::Stage &stage = alfabeto();
    // Pseudo-random draws that still hit the extremes of [0, 1).
    QList<double> draws;
    // 37 and 97 share no factor, so one cycle gives the fractions 0/97 to 96/97 once each in mixed
    // order, starting 0, 37/97, 74/97, 14/97.
    for (int i = 0; i < 97; ++i)
        draws << double((i * 37) % 97) / 97.0;
    // Review questions are drawn uniformly and may repeat; the block's own never do.
    HearPhaseModel hear(rig.services(scripted(draws)), stage, itemsOf(stage, 2), {}, {});
    hear.start();
    QString previous = hear.questionText();
    for (int i = 0; i < 60; ++i) {
        hear.next();
        EXPECT_NE(hear.questionText(), previous) << i;
        EXPECT_EQ(hear.optionRows().size(), 4);
        previous = hear.questionText();
    }
}

// A right answer moves on by itself after 900 ms, while a wrong one replays the sound after 500 ms
// and then waits for the learner. Both are recorded at once for the item and for its character.
TEST(HearPhase, OutcomesLandInItemAndCharacterStatistics) {
    LearnerRig rig;
    const curriculum::Stage &stage = alfabeto();
    HearPhaseModel hear(rig.services(scripted({0.9, 0.1, 0.5})), stage, itemsOf(stage, 0), {}, {});
    hear.start();
    ASSERT_EQ(hear.optionRows().size(), 2) << "E and T alone offer two options";
    const QString first = hear.questionText();
    hear.choose(optionIndex(hear, first));
    EXPECT_EQ(hear.verdict(), HearPhaseModel::Verdict::Right);
    EXPECT_TRUE(hear.nextTimer().isActive());
    EXPECT_EQ(hear.nextTimer().interval(), 900);
    hear.choose(wrongOption(hear)); // once answered, further choices are ignored
    fire(hear.nextTimer());

    // With two items and no immediate repeat, the second question is bound to be the other one,
    // which keeps the two sets of statistics below apart.
    const QString second = hear.questionText();
    EXPECT_NE(second, first);
    hear.choose(wrongOption(hear));
    EXPECT_EQ(hear.verdict(), HearPhaseModel::Verdict::Wrong);
    EXPECT_FALSE(hear.nextTimer().isActive()) << "a wrong answer waits for Próximo";
    EXPECT_TRUE(hear.replayTimer().isActive());
    EXPECT_EQ(hear.replayTimer().interval(), 500);

    const state::Progress &p = rig.progress();
    EXPECT_EQ(state::itemStats(p, stage.id, first).rx, 1);
    EXPECT_EQ(state::itemStats(p, stage.id, second).rxMiss, 1);
    EXPECT_EQ(p.chars.value(first).rxOk, 1);
    // A miss raises the total and not the right count, so the rate for a character is rxOk out of
    // rxTotal.
    EXPECT_EQ(p.chars.value(second).rxTotal, 1);
    EXPECT_EQ(p.chars.value(second).rxOk, 0);
    // Right answers out of answers given. The extra choice made after the first answer is in
    // neither number.
    EXPECT_EQ(hear.tally(), QStringLiteral("1 / 2"));
}

TEST(HearPhase, ReviewQuestionCountsForTheEarlierItemInTheSameStage) {
    LearnerRig rig;
    const curriculum::Stage &stage = alfabeto();
    const QList<curriculum::Item> review = itemsOf(stage, 0);
    // 0.1: a review question; 0.6: the second review item (T).
    HearPhaseModel hear(rig.services(scripted({0.1, 0.6})), stage, itemsOf(stage, 1), review, {});
    hear.start();
    ASSERT_EQ(hear.questionText(), review[1].text);
    hear.choose(optionIndex(hear, review[1].text));
    // Counters are kept by stage and item text, not by block, so the answer raises the count the
    // item already has from its own block.
    EXPECT_EQ(state::itemStats(rig.progress(), stage.id, review[1].text).rx, 1);
}

// Where the options are digits, a key for the position would clash with the key for the text: "3"
// could mean the third option or the digit itself. The text wins, and the options show no key
// caps.
TEST(HearPhase, DigitsChooseByTheirOwnTextWithoutKeyCaps) {
    LearnerRig rig(QStringLiteral("numeros"));
    const curriculum::Stage &numeros = *curriculum::stageById(u"numeros");
    HearPhaseModel hear(rig.services(scripted({0.3, 0.7, 0.2})), numeros, itemsOf(numeros, 1),
                        itemsOf(numeros, 0), {});
    hear.start();
    for (const HearOption &option : hear.optionRows())
        EXPECT_TRUE(option.keyCap.isEmpty()) << option.text.toStdString();
    const QString question = hear.questionText();
    // For digits the Unicode value equals Qt's key code, so key and text describe the same key
    // press.
    EXPECT_TRUE(hear.handleKey(question[0].unicode(), question, 0, false));
    EXPECT_EQ(hear.verdict(), HearPhaseModel::Verdict::Right);
}

// Letter options can be chosen in two ways, by the number on their key cap or by typing the
// letter.
TEST(HearPhase, LettersAndPositionsAreKeys) {
    LearnerRig rig;
    const curriculum::Stage &stage = alfabeto();
    HearPhaseModel hear(rig.services(scripted({0.4, 0.8})), stage, itemsOf(stage, 1),
                        itemsOf(stage, 0), {});
    EXPECT_FALSE(hear.handleKey(Qt::Key_1, QStringLiteral("1"), 0, false)) << "before the start";
    hear.start();
    const int position = optionIndex(hear, hear.questionText());
    EXPECT_EQ(hear.optionRows()[position].keyCap, QString::number(position + 1));
    // Key caps count from 1 and Qt's digit keys are consecutive, so the option at index 2 answers
    // to Qt::Key_1 + 2, the key "3".
    EXPECT_TRUE(hear.handleKey(Qt::Key_1 + position, QString::number(position + 1), 0, false));
    EXPECT_EQ(hear.verdict(), HearPhaseModel::Verdict::Right);
    hear.next();
    // Lower case is accepted, and the key code 0 shows that the letter is matched by its text.
    const QString lower = hear.questionText().toLower();
    EXPECT_TRUE(hear.handleKey(0, lower, 0, false));
    EXPECT_EQ(hear.verdict(), HearPhaseModel::Verdict::Right);
}

// Four answers leave no trace in the history and five make one entry, so a brief look at the phase
// does not fill it up.
TEST(HearPhase, VisitOfFiveAnswersGoesIntoTheHistory) {
    for (const int answers : {4, 5}) {
        LearnerRig rig;
        rig.settings([](state::Settings &s) { s.listenWpm = 22; });
        const curriculum::Stage &stage = alfabeto();
        {
            // The inner scope is the visit: leaving it destroys the model, and that writes the
            // entry. The clock has to be set before the closing brace to count.
            HearPhaseModel hear(rig.services(scripted({0.3, 0.6, 0.9})), stage, itemsOf(stage, 0),
                                {}, {});
            hear.start();
            for (int i = 0; i < answers; ++i) {
                // The first answer is wrong and the others right, which gives 4 of 5, the 0.8
                // expected below.
                hear.choose(i == 0 ? wrongOption(hear) : optionIndex(hear, hear.questionText()));
                hear.next();
            }
            rig.clockMs = 42'700;
        }
        const QList<state::PracticeEntry> &sessions = rig.progress().sessions;
        if (answers == 4) {
            EXPECT_TRUE(sessions.isEmpty());
            continue;
        }
        ASSERT_EQ(sessions.size(), 1);
        EXPECT_EQ(sessions[0].kind, QStringLiteral("trilha"));
        EXPECT_EQ(sessions[0].detail, stage.title + QStringLiteral(" · ouvir"));
        EXPECT_DOUBLE_EQ(sessions[0].accuracy, 0.8);
        EXPECT_EQ(sessions[0].wpm, 22);
        EXPECT_EQ(sessions[0].chars, 5);
        // 42700 ms are cut to whole seconds, not rounded up to 43.
        EXPECT_EQ(sessions[0].seconds, 42);
    }
}

// E and T: five right echoes of E show T, its mirror; five of T then move on to "ouvir" when the
// setting allows it.
TEST(KnowPhase, FiveRightEchoesMasterAnItemAndMoveToItsMirror) {
    // Both settings run through the same echoes. They differ at the very end, where the callback
    // for moving on is called once or not at all.
    for (const bool autoAdvance : {true, false}) {
        LearnerRig rig;
        rig.settings([&](state::Settings &s) { s.autoAdvance = autoAdvance; });
        int movedOn = 0;
        KnowPhaseModel know(rig.services(), itemsOf(alfabeto(), 0), [&] { ++movedOn; });
        EXPECT_TRUE(know.playTimer().isActive());
        EXPECT_EQ(know.playTimer().interval(), 350);
        // One right attempt including the wait after it. The fifth right echo starts the goal
        // timer and earlier ones the replay timer, so the helper fires whichever is running to
        // unlock the drill for the next attempt.
        const auto echo = [&](const QString &pattern) {
            EchoDrillModel &drill = *know.echo();
            test::key(drill.decoder(), pattern);
            EXPECT_TRUE(drill.locked());
            if (drill.goalTimer().isActive())
                fire(drill.goalTimer());
            else
                fire(drill.replayTimer()); // replays, and without sound unlocks at once
        };
        ASSERT_EQ(know.item().text, QStringLiteral("E"));
        // A wrong echo first: it names the expected sign and leaves the streak at zero, so four
        // right ones afterwards make 4 of 5.
        test::key(know.echo()->decoder(), QStringLiteral("-"));
        EXPECT_EQ(know.echo()->outcome(), EchoDrillModel::Outcome::Wrong);
        EXPECT_EQ(know.echo()->result(), QStringLiteral("Era E"));
        fire(know.echo()->replayTimer());
        for (int i = 0; i < 4; ++i)
            echo(QStringLiteral("."));
        EXPECT_EQ(know.echo()->streak(), 4);
        EXPECT_EQ(know.echo()->result(), QStringLiteral("4 de 5"));
        echo(QStringLiteral("."));
        ASSERT_EQ(know.item().text, QStringLiteral("T"));
        EXPECT_EQ(know.echo()->attempts(), 0) << "a new text starts the drill afresh";
        for (int i = 0; i < 5; ++i)
            echo(QStringLiteral("-"));
        // With both items mastered there is no third one to show, so the model stays on T whether
        // or not it reports the move.
        EXPECT_EQ(movedOn, autoAdvance ? 1 : 0);
        EXPECT_EQ(know.item().text, QStringLiteral("T"));
    }
}

// An attempt is complete as soon as it has as many signs as the text, and is judged then and
// there. Until that point the error sign can take back what was sent; afterwards the drill ignores
// keying until the replay timer has fired.
TEST(EchoDrill, TheErrorSignTakesBackAndTheDrillIsDeafWhileLocked) {
    LearnerRig rig;
    PhasePlayer player(nullptr);
    EchoDrillModel drill(rig.services(), &player, 0);
    drill.setText(QStringLiteral("CQ"));
    test::key(drill.decoder(), QStringLiteral("-.-."));
    test::key(drill.decoder(), QStringLiteral("--"));
    EXPECT_EQ(drill.sent(), (QStringList{"C", "M"}));
    // "M" completed the attempt: wrong, locked, keying ignored.
    EXPECT_EQ(drill.outcome(), EchoDrillModel::Outcome::Wrong);
    // Eight dots are the error sign. Here they come too late: the attempt is locked, and the wrong
    // "M" stays visible.
    test::key(drill.decoder(), QStringLiteral("........"));
    EXPECT_EQ(drill.sent(), (QStringList{"C", "M"}));
    EXPECT_EQ(drill.replayTimer().interval(), 1100);
    fire(drill.replayTimer());
    EXPECT_FALSE(drill.locked());
    // A fresh attempt after the lock. Taking back the "C" empties it without counting as wrong,
    // and the full "CQ" that follows is judged right.
    test::key(drill.decoder(), QStringLiteral("-.-."));
    test::key(drill.decoder(), QStringLiteral("........"));
    EXPECT_TRUE(drill.sent().isEmpty());
    test::key(drill.decoder(), QStringLiteral("-.-."));
    test::key(drill.decoder(), QStringLiteral("--.-"));
    EXPECT_EQ(drill.outcome(), EchoDrillModel::Outcome::Right);
    EXPECT_EQ(drill.result(), QStringLiteral("Isso!"));
    // A right attempt needs less time to look at: 700 ms before the replay, against 1100 ms after
    // a wrong one.
    EXPECT_EQ(drill.replayTimer().interval(), 700);
}

// The item and its characters are graded separately. One wrong sign makes the whole item a miss,
// while the "C" still earns its right transmission.
TEST(SendPhase, CqSentAsCkCountsPerCharacterAndAsAMissForTheItem) {
    LearnerRig rig(QStringLiteral("codigos"));
    const curriculum::Stage &codigos = *curriculum::stageById(u"codigos");
    const curriculum::Item cq{QStringLiteral("CQ"), {}, QStringLiteral("chamada geral"), {}};
    SendPhaseModel send(rig.services(), codigos, {cq}, {});
    EXPECT_TRUE(send.guide()) << "never sent right";
    test::key(send.exercise()->decoder(), QStringLiteral("-.-."));
    test::key(send.exercise()->decoder(), QStringLiteral("-.-"));
    fire(send.exercise()->lockTimer());
    EXPECT_EQ(send.result(), SendPhaseModel::Result::Wrong);
    EXPECT_EQ(send.resultText(), QStringLiteral("Você enviou CK — tente de novo"));
    const state::Progress &p = rig.progress();
    EXPECT_EQ(state::itemStats(p, codigos.id, cq.text).txMiss, 1);
    EXPECT_EQ(p.chars.value(QStringLiteral("C")).txOk, 1);
    // The "K" is held against the "Q" that was expected in its place: one attempt, none right.
    EXPECT_EQ(p.chars.value(QStringLiteral("Q")).txTotal, 1);
    EXPECT_EQ(p.chars.value(QStringLiteral("Q")).txOk, 0);
}

// The code is hidden for an item already sent right and shown for one that never was, or once the
// current attempt goes wrong. One right transmission is enough here.
TEST(SendPhase, GuideFollowsTheItemsRightTransmissions) {
    LearnerRig rig;
    const curriculum::Stage &stage = alfabeto();
    rig.counts(stage, {itemsOf(stage, 0)[0]}, 0, 1);
    // E has one right transmission, T none; the draw picks E first (weights 0.4+1.5·2 vs
    // 0.4+1.5·3).
    SendPhaseModel send(rig.services(scripted({0.1})), stage, itemsOf(stage, 0), {});
    ASSERT_EQ(send.text(), QStringLiteral("E"));
    EXPECT_FALSE(send.guide());
    test::key(send.exercise()->decoder(), QStringLiteral("-"));
    fire(send.exercise()->lockTimer());
    EXPECT_TRUE(send.guide()) << "a wrong attempt shows the code";
    // The script has a single draw, so 0.1 comes again, yet the next item is T. Its code is
    // visible from the start.
    send.next();
    EXPECT_EQ(send.text(), QStringLiteral("T"));
    EXPECT_TRUE(send.guide());
}

// Typing is normalised to capitals, and characters outside the permitted set are dropped, not
// replaced: "á" does not become "A". Spaces survive only for phrases, where leading ones go and
// runs shrink to one.
TEST(BlockPractice, AnswerFieldRule) {
    struct Case {
        const char *typed;
        bool phrases;
        const char *shown;
    };
    const Case cases[] = {
        {" ab c1?", false, "ABC1"},
        {"  cq  de py2", true, "CQ DE PY2"},
        {"olá", false, "OL"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(filterAnswer(QString::fromUtf8(c.typed), c.phrases), QString::fromUtf8(c.shown))
            << c.typed;
}

// The submit button has three roles, depending on state: with an empty answer it repeats the
// sound, with text it grades, and after grading it brings the next text.
TEST(BlockPractice, CopiedTextIsGradedByAlignment) {
    LearnerRig rig(QStringLiteral("numeros"));
    const curriculum::Stage &numeros = *curriculum::stageById(u"numeros");
    const QStringList pool{QStringLiteral("505"), QStringLiteral("550"), QStringLiteral("005"),
                           QStringLiteral("500")};
    // A constant draw of 0.0 picks the first text of the pool.
    BlockPracticeModel practice(rig.services(scripted({0.0})), numeros, 0, pool);
    practice.start();
    ASSERT_EQ(practice.text(), QStringLiteral("505"));
    EXPECT_EQ(practice.submitLabel(), QStringLiteral("Repetir"));
    // Aligned with "505", the answer "55" has both fives right and the zero left out. Compared
    // place by place, the second five would have counted as an error against the zero.
    practice.setAnswer(QStringLiteral("55"));
    EXPECT_EQ(practice.submitLabel(), QStringLiteral("Conferir"));
    practice.submit();
    ASSERT_TRUE(practice.graded());
    EXPECT_FALSE(practice.right());
    EXPECT_EQ(practice.grading()->total, 3);
    // After grading, the setter returns the kept answer instead of the new one, which lets the
    // input field restore itself.
    EXPECT_EQ(practice.setAnswer(QStringLiteral("505")), QStringLiteral("55")) << "read-only";
    const state::Progress &p = rig.progress();
    EXPECT_EQ(p.chars.value(QStringLiteral("5")).rxOk, 2);
    EXPECT_EQ(p.chars.value(QStringLiteral("0")).rxTotal, 1);
    EXPECT_EQ(p.chars.value(QStringLiteral("0")).rxOk, 0);
    EXPECT_TRUE(p.items.isEmpty()) << "practice changes no item counters";

    practice.submit(); // "Próxima"
    // The draw is 0.0 again, but the text just practised is not repeated.
    EXPECT_NE(practice.text(), QStringLiteral("505"));
    EXPECT_FALSE(practice.graded());
    practice.setAnswer(practice.text().toLower() + u' ');
    practice.submit();
    EXPECT_TRUE(practice.right());
    EXPECT_EQ(practice.tally(), QStringLiteral("1 / 2"));
    // Counts the characters of both texts, three and three, whether they were copied right or not.
    EXPECT_EQ(practice.characters(), 6);
}

// Where single spaces matter, the answer field keeps them, and grading overlooks a trailing one.
// Extra blanks therefore cost nothing.
TEST(BlockPractice, PhrasesKeepSingleSpacesAndGradeLikeTheirNormalisedForm) {
    LearnerRig rig(QStringLiteral("codigos"));
    const curriculum::Stage &codigos = *curriculum::stageById(u"codigos");
    ASSERT_TRUE(codigos.practice && codigos.practice->phrases)
        << "the useful codes practise phrases";
    const QStringList pool{QStringLiteral("CQ DE PY2"), QStringLiteral("TU 73"),
                           QStringLiteral("R R"), QStringLiteral("QRZ DE")};
    {
        BlockPracticeModel practice(rig.services(scripted({0.0})), codigos, 0, pool);
        practice.start();
        // The trailing space has to stay while the learner types, or the next word could never be
        // started.
        EXPECT_EQ(practice.setAnswer(QStringLiteral(" cq  de py2 ")), QStringLiteral("CQ DE PY2 "));
        practice.submit();
        EXPECT_TRUE(practice.right());
        // Two more texts answered wrongly: the first submit moves on from the graded text, the
        // second grades the "X". With the right one before, that is 1 of 3.
        for (int i = 0; i < 2; ++i) {
            practice.submit();
            practice.setAnswer(QStringLiteral("X"));
            practice.submit();
        }
    }
    // Read after the practice has been destroyed. Three graded texts are enough for an entry here,
    // where listening asks for five answers.
    const QList<state::PracticeEntry> &sessions = rig.progress().sessions;
    ASSERT_EQ(sessions.size(), 1);
    EXPECT_EQ(sessions[0].detail,
              codigos.title + QStringLiteral(" · ") + codigos.practice->label.toLower());
    EXPECT_NEAR(sessions[0].accuracy, 1.0 / 3, 1e-9);
}

} // namespace
} // namespace tonikey::ui
