/*
 * Drives the stage runner's model as a learner would, with real settings and progress kept in
 * memory and no audio. A test seeds counters through the rig, opens the model, and then changes
 * counters or settings while it is open, so the model has to react to the change itself. Automatic
 * moves wait on one advance timer, which the tests fire by hand instead of sleeping. Seeding has
 * to come before opening, because the block and phase shown first are derived from the progress
 * found at that moment. The later tests cover the dock's reset menu and the chips of the bonus
 * stage.
 */
#include "learner_rig.h"
#include "ui/screens/etapa/etapa_model.h"

#include <gtest/gtest.h>

namespace tonikey::ui {
namespace {

using Phase = EtapaModel::Phase;
using test::fire;
using test::LearnerRig;

// Precondition: the id names a curriculum stage, as the result is dereferenced either way; the
// expectation puts the id into the failure message. The returned reference is to the curriculum's
// own stage, not to a copy.
const curriculum::Stage &stageOf(const char *id) {
    const curriculum::Stage *stage = curriculum::stageById(QString::fromLatin1(id));
    EXPECT_NE(stage, nullptr) << id;
    return *stage;
}

// Separates building the learner from building the model, so a test can write progress or settings
// in between. Calling open() again would replace the model and end the previous reference.
struct Runner {
    explicit Runner(const char *stageId) : rig(QString::fromLatin1(stageId)) {}
    EtapaModel &open() {
        model = std::make_unique<EtapaModel>(*rig.session, rig.services());
        return *model;
    }
    LearnerRig rig;
    // Declared after the rig on purpose: members are destroyed in reverse order, so the model goes
    // before the session and the records it was built on.
    std::unique_ptr<EtapaModel> model;
};

// The opening place follows from the counters alone. With nothing recorded it is block 0 in
// Conhecer; with block 0 at its goals it is block 1, still Conhecer because that block is
// untouched; one recognition of one item in block 1 is enough to open it in Ouvir.
TEST(StageRunner, OpensOnTheCurrentBlockInThePhaseItsProgressCallsFor) {
    const curriculum::Stage &alfabeto = stageOf("alfabeto");
    // The progress step is a function rather than data, because it has to run on the fresh rig
    // that the loop builds for its own case.
    struct Case {
        const char *name;
        std::function<void(LearnerRig &)> progress;
        int block;
        Phase phase;
    };
    const Case cases[] = {
        {"fresh", [](LearnerRig &) {}, 0, Phase::Conhecer},
        {"first block done, second untouched", [&](LearnerRig &r) { r.completeBlock(alfabeto, 0); },
         1, Phase::Conhecer},
        {"second block begun",
         [&](LearnerRig &r) {
             // The two calls add up: counts() starts from the current progress and replaces the
             // entries of the listed items, so block 0 stays complete when block 1 gets its first
             // count.
             r.completeBlock(alfabeto, 0);
             r.counts(alfabeto, {alfabeto.blocks[1].items[0]}, 1, 0);
         },
         1, Phase::Ouvir},
    };
    for (const Case &c : cases) {
        Runner runner("alfabeto");
        c.progress(runner.rig);
        EtapaModel &model = runner.open();
        EXPECT_EQ(model.selectedBlock(), c.block) << c.name;
        EXPECT_EQ(model.phase(), c.phase) << c.name;
        // The phase models exist on demand: know() and hear() are non-null exactly while their
        // phase is shown, so callers must check them after a phase change.
        EXPECT_EQ(model.know() != nullptr, c.phase == Phase::Conhecer) << c.name;
        EXPECT_EQ(model.hear() != nullptr, c.phase == Phase::Ouvir) << c.name;
    }
}

// The fourth tab depends on how many texts the practice pool holds for the selected block, so the
// same stage shows three tabs on its first block and four on its last.
TEST(StageRunner, PracticeTabOnlyWithAPoolOfFour) {
    Runner runner("alfabeto");
    EtapaModel &model = runner.open();
    EXPECT_EQ(model.phaseOptions().size(), 3) << "lesson 1 of the letters has a single word";
    model.setPhase(Phase::Palavras);
    // Asking for a phase that has no tab is ignored: the model stays in Conhecer rather than
    // showing an empty practice.
    EXPECT_EQ(model.phase(), Phase::Conhecer);

    // Opens the later blocks without any recorded progress, so that the last one can be selected
    // below.
    runner.rig.settings([](state::Settings &s) { s.unlockAll = true; });
    const curriculum::Stage &alfabeto = stageOf("alfabeto");
    const int last = int(alfabeto.blocks.size()) - 1;
    ASSERT_GE(curriculum::practicePool(alfabeto, last).size(), 4);
    model.selectBlock(last);
    ASSERT_EQ(model.phaseOptions().size(), 4);
    // The practice tab comes last and takes its name from the stage, so the label is the position
    // 4 followed by the stage's own practice label.
    EXPECT_EQ(model.phaseOptions().last().value<PhaseOption>().label,
              QStringLiteral("4 · ") + alfabeto.practice->label);
    model.setPhase(Phase::Palavras);
    EXPECT_NE(model.practice(), nullptr);
}

// One banner serves three situations, and its wording depends on whether the block or the whole
// stage is complete. The primary button names the next block, the next stage, or the QSO practice
// when the trail has nothing further.
TEST(StageRunner, CelebrationOfBlockStageAndBonus) {
    // A null headline stands for the stage title with the usual ending, and a null text leaves the
    // celebration text unchecked.
    struct Case {
        const char *stage;
        int block;
        bool wholeStage;
        const char *headline;
        const char *text;
        const char *primary;
    };
    const Case cases[] = {
        {"alfabeto", 0, false, "Lição 1 concluída!",
         "Você já ouve e transmite estes com segurança.", "Lição 2"},
        {"alfabeto", 6, true, "As letras: etapa concluída!",
         "Excelente trabalho. Siga para a próxima etapa.", "Próxima: Os números"},
        {"sinais", 0, false, "Bloco 1 concluído!", nullptr, "Bloco 2"},
        {"sinais", 0, true, "Sinais e prosinais: etapa concluída!",
         "Excelente trabalho. Siga para a próxima etapa.", "Praticar QSOs"},
        {"abreviacoes", 0, true, nullptr,
         "Excelente trabalho. Você já ouve e transmite todas as abreviações do CW.",
         "Praticar QSOs"},
    };
    for (const Case &c : cases) {
        Runner runner(c.stage);
        const curriculum::Stage &stage = *curriculum::stageById(QString::fromLatin1(c.stage));
        // The same block gives a different banner in the two branches: for block 0 of "sinais" the
        // button reads "Bloco 2" when that block alone is done and "Praticar QSOs" when the stage
        // is.
        if (c.wholeStage)
            runner.rig.completeStage(stage);
        else
            runner.rig.completeBlock(stage, c.block);
        EtapaModel &model = runner.open();
        // Completing block 0 of "alfabeto" makes the model open on block 1, so the finished block
        // has to be selected again before its banner can show.
        model.selectBlock(c.block);
        ASSERT_TRUE(model.celebrating()) << c.stage;
        const QString headline = c.headline ? QString::fromUtf8(c.headline)
                                            : stage.title + QStringLiteral(": etapa concluída!");
        EXPECT_EQ(model.headline(), headline) << c.stage;
        if (c.text) {
            EXPECT_EQ(model.celebrationText(), QString::fromUtf8(c.text)) << c.stage;
        }
        EXPECT_EQ(model.primaryLabel(), QString::fromUtf8(c.primary)) << c.stage;
    }
}

// While the practice is available but not yet opened, the banner carries an extra button and an
// extra sentence. Both go away once the learner is in the practice, where the invitation would be
// pointless.
TEST(StageRunner, BlockBannerOffersThePracticeUntilItIsOpen) {
    Runner runner("numeros");
    const curriculum::Stage &numeros = stageOf("numeros");
    runner.rig.completeBlock(numeros, 0);
    EtapaModel &model = runner.open();
    model.selectBlock(0);
    ASSERT_TRUE(runner::practiceOffered(numeros, 0));
    // The label is lowered because it stands inside a sentence here; the tab shows it as the stage
    // spells it.
    const QString label = numeros.practice->label.toLower();
    EXPECT_EQ(model.practiceButton(), QStringLiteral("Praticar ") + label);
    EXPECT_EQ(model.celebrationText(),
              QStringLiteral("Você já ouve e transmite estes com segurança. Pratique agora com ") +
                  label + u'.');
    // Has the same effect as choosing the tab: the phase becomes Palavras, and the banner text
    // falls back to its first sentence.
    model.practise();
    EXPECT_EQ(model.phase(), Phase::Palavras);
    EXPECT_TRUE(model.practiceButton().isEmpty());
    EXPECT_EQ(model.celebrationText(),
              QStringLiteral("Você já ouve e transmite estes com segurança."));
}

// The move is tied to the change that reaches the goal, not to the goal being met. That keeps a
// learner who returns to an already mastered phase from being sent away again.
TEST(StageRunner, RecognitionGoalSwitchesToTransmitOnceAfterTheDelay) {
    Runner runner("alfabeto");
    const curriculum::Stage &alfabeto = stageOf("alfabeto");
    EtapaModel &model = runner.open();
    model.setPhase(Phase::Ouvir);
    // Brings one item of the block to the recognition goal and leaves the other at zero: the goal
    // counts for the block as a whole, so nothing is scheduled yet.
    runner.rig.counts(alfabeto, {alfabeto.blocks[0].items[0]}, alfabeto.goal.rx, 0);
    EXPECT_FALSE(model.advanceTimer().isActive()) << "one item short of the goal";
    runner.rig.counts(alfabeto, alfabeto.blocks[0].items, alfabeto.goal.rx, 0);
    ASSERT_TRUE(model.advanceTimer().isActive());
    EXPECT_EQ(model.advanceTimer().interval(), 1800);
    EXPECT_EQ(model.dock()->status(), QStringLiteral("Indo para Transmitir…"));
    // Stands for the 1800 ms running out. The status line must be empty afterwards, as it
    // announces a pending move and not the current phase.
    fire(model.advanceTimer());
    EXPECT_EQ(model.phase(), Phase::Transmitir);
    EXPECT_TRUE(model.dock()->status().isEmpty());

    // Back to "ouvir" by hand: the goal was already met, nothing moves again.
    model.setPhase(Phase::Ouvir);
    // One above the goal, so the progress really changes and the model is notified; an unchanged
    // value might not exercise the check at all.
    runner.rig.counts(alfabeto, alfabeto.blocks[0].items, alfabeto.goal.rx + 1, 0);
    EXPECT_FALSE(model.advanceTimer().isActive());
    // Replaced phase models are deleted later by the event loop, which does not run in a test, so
    // their deletion is carried out here while the rig still exists.
    test::flushDeletes();
}

// Switching automatic advance off takes effect on a move already under way: the timer stops and
// the announcement disappears, so the learner stays in Ouvir.
TEST(StageRunner, PendingMoveIsCancelledByTheLearner) {
    Runner runner("alfabeto");
    const curriculum::Stage &alfabeto = stageOf("alfabeto");
    EtapaModel &model = runner.open();
    model.setPhase(Phase::Ouvir);
    runner.rig.counts(alfabeto, alfabeto.blocks[0].items, alfabeto.goal.rx, 0);
    ASSERT_TRUE(model.advanceTimer().isActive());
    runner.rig.settings([](state::Settings &s) { s.autoAdvance = false; });
    EXPECT_FALSE(model.advanceTimer().isActive());
    EXPECT_TRUE(model.dock()->status().isEmpty());
}

// completeBlock() raises recognitions and transmissions in a single change, so the model sees the
// whole block finish at once. The announcement names the next lesson, and that lesson opens in
// Conhecer because none of its items has a count.
TEST(StageRunner, CompletedBlockMovesToTheNextBlock) {
    Runner runner("alfabeto");
    const curriculum::Stage &alfabeto = stageOf("alfabeto");
    EtapaModel &model = runner.open();
    model.setPhase(Phase::Transmitir);
    runner.rig.completeBlock(alfabeto, 0);
    ASSERT_TRUE(model.advanceTimer().isActive());
    EXPECT_EQ(model.dock()->status(), QStringLiteral("Indo para Lição 2…"));
    fire(model.advanceTimer());
    EXPECT_EQ(model.selectedBlock(), 1);
    EXPECT_EQ(model.phase(), Phase::Conhecer);
    test::flushDeletes();
}

// With no block and no stage left to go to, completion starts no timer. The learner leaves by the
// banner's button, which takes the session to the transmission screen.
TEST(StageRunner, LastBlockOfTheLastStageMovesNowhere) {
    Runner runner("sinais");
    const curriculum::Stage &sinais = stageOf("sinais");
    // Completes every block but the last, so the model opens on the last one and the final change
    // below is what completes the stage.
    for (qsizetype b = 0; b + 1 < sinais.blocks.size(); ++b)
        runner.rig.completeBlock(sinais, b);
    EtapaModel &model = runner.open();
    ASSERT_EQ(model.selectedBlock(), sinais.blocks.size() - 1);
    model.setPhase(Phase::Transmitir);
    runner.rig.completeBlock(sinais, sinais.blocks.size() - 1);
    EXPECT_FALSE(model.advanceTimer().isActive());
    EXPECT_EQ(model.primaryLabel(), QStringLiteral("Praticar QSOs"));
    model.celebrationPrimary();
    EXPECT_EQ(runner.rig.session->screen(), QStringLiteral("transmissao"));
}

// Turning the setting on is not a completion. The block finished while moves were off, so the
// model keeps the banner up and leaves the step to "Lição 2" to the learner.
TEST(StageRunner, BlockCompletedWhileTheSettingWasOffDoesNotMoveWhenItIsSwitchedOn) {
    Runner runner("alfabeto");
    const curriculum::Stage &alfabeto = stageOf("alfabeto");
    runner.rig.settings([](state::Settings &s) { s.autoAdvance = false; });
    EtapaModel &model = runner.open();
    model.setPhase(Phase::Transmitir);
    runner.rig.completeBlock(alfabeto, 0);
    EXPECT_FALSE(model.advanceTimer().isActive());
    runner.rig.settings([](state::Settings &s) { s.autoAdvance = true; });
    EXPECT_FALSE(model.advanceTimer().isActive());
    EXPECT_TRUE(model.celebrating());
    EXPECT_EQ(model.primaryLabel(), QStringLiteral("Lição 2"));
}

// A finished stage takes precedence over a finished phase. The change arrives in Ouvir and also
// meets the recognition goal, yet the announcement names the next stage instead of Transmitir.
TEST(StageRunner, CompletedStageOpensTheNextStage) {
    Runner runner("numeros");
    const curriculum::Stage &numeros = stageOf("numeros");
    for (qsizetype b = 0; b + 1 < numeros.blocks.size(); ++b)
        runner.rig.completeBlock(numeros, b);
    EtapaModel &model = runner.open();
    model.setPhase(Phase::Ouvir);
    runner.rig.completeStage(numeros);
    ASSERT_TRUE(model.advanceTimer().isActive());
    // Without a callsign or name the trail goes on with the useful codes.
    const curriculum::Stage &next = stageOf("codigos");
    EXPECT_EQ(model.dock()->status(), QStringLiteral("Indo para %1…").arg(next.title));
    fire(model.advanceTimer());
    // The move goes through the session's route, so this model does not switch stages itself. The
    // outer parentheses keep the comma between the braces from splitting the macro's arguments.
    EXPECT_EQ(runner.rig.session->route(), (state::Route{QStringLiteral("etapa"), next.id}));
}

// The dock resets in two steps: choose() only puts the question, and confirm() clears the
// counters. Entry 0 covers the selected lesson and entry 1 the whole stage.
TEST(StageRunner, ResetOfALessonAndOfTheWholeStage) {
    Runner runner("alfabeto");
    const curriculum::Stage &alfabeto = stageOf("alfabeto");
    // Two finished blocks and one begun: the model opens on block 2, which gives the first menu
    // entry its number 3, and block 1 can show later that a lesson reset spares its neighbours.
    runner.rig.completeBlock(alfabeto, 0);
    runner.rig.completeBlock(alfabeto, 1);
    runner.rig.counts(alfabeto, {alfabeto.blocks[2].items[0]}, 1, 1);
    // A character statistic next to the item counters, recorded to prove at the end that resetting
    // the stage leaves it alone.
    state::recordChar(runner.rig.learner->progress(), QStringLiteral("E"), true,
                      state::Direction::Rx);
    EtapaModel &model = runner.open();
    ASSERT_EQ(model.selectedBlock(), 2);
    CourseDockModel &dock = *model.dock();
    const QStringList entries = dock.entries();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0], QStringLiteral("Zerar a lição 3 · ") + alfabeto.lessons[2].title);
    EXPECT_EQ(entries[1], QStringLiteral("Zerar a etapa inteira"));

    dock.toggleMenu();
    dock.choose(0);
    EXPECT_EQ(dock.question(),
              QStringLiteral("Zerar a lição 3 · %1?").arg(alfabeto.lessons[2].title));
    dock.confirm();
    EXPECT_FALSE(dock.menuOpen());
    EXPECT_EQ(
        state::itemStats(runner.rig.progress(), alfabeto.id, alfabeto.blocks[2].items[0].text),
        state::ItemStats{});
    // The reset lesson stays selected. Its phase returns to Conhecer, since the phase follows from
    // counters that are now zero.
    EXPECT_EQ(model.selectedBlock(), 2);
    EXPECT_EQ(model.phase(), Phase::Conhecer);
    EXPECT_TRUE(runner::blockComplete(alfabeto, 1, runner.rig.progress()));

    dock.toggleMenu();
    dock.choose(1);
    dock.confirm();
    EXPECT_EQ(model.selectedBlock(), 0);
    EXPECT_EQ(model.phase(), Phase::Conhecer);
    // The stage's entry is removed from the map rather than filled with zeros, so code that reads
    // it must cope with a missing stage.
    EXPECT_FALSE(runner.rig.progress().items.contains(alfabeto.id));
    EXPECT_FALSE(model.chips()->row<BlockChip>(1).open) << "later blocks close again";
    EXPECT_EQ(runner.rig.progress().chars.value(QStringLiteral("E")).rxOk, 1)
        << "character statistics stay";
    test::flushDeletes();
}

// Closing the menu also drops the pending question. Otherwise a later confirm() could erase a
// whole stage that the learner had turned away from.
TEST(StageRunner, DockMenuForgetsTheQuestionWhenClosedOutside) {
    Runner runner("alfabeto");
    EtapaModel &model = runner.open();
    CourseDockModel &dock = *model.dock();
    dock.toggleMenu();
    dock.choose(1);
    dock.closeMenu();
    EXPECT_FALSE(dock.menuOpen());
    // -1 means that no entry is in question.
    EXPECT_EQ(dock.asking(), -1);
    dock.confirm(); // nothing is asked any more
    EXPECT_EQ(model.selectedBlock(), 0);
}

// The bonus stage has no order to follow: a new learner finds its blocks all open. Its heading
// says "Bônus" in place of a stage number.
TEST(StageRunner, BonusStageChipsAreAllOpenAndShowTheLessonTitles) {
    Runner runner("abreviacoes");
    EtapaModel &model = runner.open();
    const curriculum::Stage &bonus = curriculum::bonusStage();
    EXPECT_EQ(model.eyebrow(), QStringLiteral("Bônus · ") + bonus.title);
    ASSERT_EQ(model.chips()->count(), bonus.blocks.size());
    for (int i = 0; i < model.chips()->count(); ++i) {
        const BlockChip chip = model.chips()->row<BlockChip>(i);
        EXPECT_TRUE(chip.open) << i;
        // Blocks and lessons are parallel lists here, so chip i takes the title of lesson i.
        EXPECT_EQ(chip.content, bonus.lessons[i].title) << i;
    }
}

} // namespace
} // namespace tonikey::ui
