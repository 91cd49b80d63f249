/*
 * Tests the trail screen at two levels: free functions that turn a trail and a progress value into
 * texts and step states, and a TrilhaModel bound to a session. The function tests pass the output
 * of curriculum::buildTrail, with progress made by completed(), straight to the code under test.
 * The model tests build storage, learner, session and model in that order, change the learner's
 * state, then read the model again with no refresh call in between.
 */
#include "state/learner_state.h"
#include "ui/screens/trilha/trilha_model.h"
#include "ui/shell/app_session.h"

#include <gtest/gtest.h>

namespace tonikey::ui {
namespace {

using curriculum::Stage;

// Puts the items of the given stages exactly at their goal by copying the stage's own rx and tx
// goals into the item's first two values, so the tests still hold if the goals change. `progress`
// is taken by value: entries of other stages are kept and the caller's object stays as it was.
state::Progress completed(const QList<Stage> &stages, state::Progress progress = {}) {
    for (const Stage &stage : stages)
        for (const curriculum::Item &item : curriculum::stageItems(stage))
            progress.items[stage.id][item.text] = {stage.goal.rx, stage.goal.tx, 0, 0, {}};
    return progress;
}

// The cases sit on both sides of each boundary, such as 4 and 5 or 17 and 18, plus 0 and 23 as the
// ends of the day. An empty name must also drop the comma.
TEST(TrailOverviewTest, GreetingChangesAtFiveTwelveAndEighteen) {
    struct Case {
        int hour;
        const char *greeting;
    };
    const Case cases[] = {{0, "Boa madrugada"}, {4, "Boa madrugada"}, {5, "Bom dia"},
                          {11, "Bom dia"},      {12, "Boa tarde"},    {17, "Boa tarde"},
                          {18, "Boa noite"},    {23, "Boa noite"}};
    for (const Case &c : cases)
        EXPECT_EQ(trailGreeting(c.hour, QString()), QString::fromUtf8(c.greeting)) << c.hour;
    EXPECT_EQ(trailGreeting(9, QStringLiteral("Ana")), QStringLiteral("Bom dia, Ana"));
}

TEST(TrailOverviewTest, LeadCountsTheStagesAndNamesThePersonalOnes) {
    struct Case {
        const char16_t *call, *name;
        const char *begins;
    };
    // The base trail has five stages, and a callsign and a name add one each: 5, 6, 6, 7. With
    // both present the callsign is named first.
    const Case cases[] = {
        {u"", u"", "Cinco etapas, das primeiras letras aos prosinais, e uma prova final"},
        {u"", u"Ana", "Seis etapas, das primeiras letras ao seu nome e aos prosinais, "},
        {u"PU2ABC", u"", "Seis etapas, das primeiras letras ao seu indicativo e aos prosinais, "},
        {u"PU2ABC", u"Ana",
         "Sete etapas, das primeiras letras ao seu indicativo, ao seu nome e aos prosinais, "},
    };
    for (const Case &c : cases) {
        const QString lead = trailLead(curriculum::buildTrail(c.call, c.name));
        EXPECT_TRUE(lead.startsWith(QString::fromUtf8(c.begins))) << lead.toStdString();
        EXPECT_TRUE(lead.endsWith(u"conhecer, ouvir e transmitir com o paddle."))
            << lead.toStdString();
    }
    // Ten is still spelled out while 11 falls back to digits. The second argument asks for the
    // capitalised form.
    EXPECT_EQ(countWord(3, false), QStringLiteral("três"));
    EXPECT_EQ(countWord(10, true), QStringLiteral("Dez"));
    EXPECT_EQ(countWord(11, true), QStringLiteral("11"));
}

TEST(TrailOverviewTest, StartButtonBeginsContinuesAndDisappears) {
    const QList<Stage> trail = curriculum::buildTrail(u"", u"");
    StartAction start = startAction(trail, {});
    EXPECT_TRUE(start.visible);
    EXPECT_EQ(start.label, QStringLiteral("Começar: ") + trail[0].title);
    EXPECT_EQ(start.stageId, trail[0].id);

    // Progress in the bonus stage alone does not count as begun.
    state::Progress bonusOnly = completed({curriculum::bonusStage()});
    EXPECT_TRUE(startAction(trail, bonusOnly).label.startsWith(u"Começar: "));

    // Stage 2 has no progress of its own here, yet the label says "Continuar": finishing the first
    // stage is enough to count as begun.
    const state::Progress firstDone = completed({trail[0]});
    start = startAction(trail, firstDone);
    EXPECT_EQ(start.label, QStringLiteral("Continuar: ") + trail[1].title);
    EXPECT_EQ(start.stageId, trail[1].id);

    EXPECT_FALSE(startAction(trail, completed(trail)).visible);
}

TEST(TrailOverviewTest, StepsAreDoneCurrentOpenOrLocked) {
    const QList<Stage> trail = curriculum::buildTrail(u"", u"");
    using S = StageStep::State;
    // Without progress and with unlockAll false, a stage waits for the one before it, and a locked
    // step carries an empty action text.
    QList<StageStep> steps = trailSteps(trail, {}, false);
    ASSERT_EQ(steps.size(), trail.size());
    EXPECT_EQ(steps[0].state, S::Current);
    EXPECT_EQ(steps[0].status, QStringLiteral("0%"));
    EXPECT_EQ(steps[0].action, QStringLiteral("Começar"));
    EXPECT_EQ(steps[1].state, S::Locked);
    EXPECT_EQ(steps[1].status, QStringLiteral("Bloqueada"));
    EXPECT_EQ(steps[1].action, QString());

    // One item of stage 2 at its goal opens it partly; with unlockAll every later stage opens.
    state::Progress progress = completed({trail[0]});
    const curriculum::Item item = curriculum::stageItems(trail[1]).first();
    // The started stage stays Current and is not merely Open. Stage 3 has no progress and opens
    // through unlockAll.
    progress.items[trail[1].id][item.text] = {trail[1].goal.rx, trail[1].goal.tx, 0, 0, {}};
    steps = trailSteps(trail, progress, true);
    EXPECT_EQ(steps[0].state, S::Done);
    EXPECT_EQ(steps[0].status, QStringLiteral("Concluída"));
    EXPECT_EQ(steps[0].action, QStringLiteral("Revisar"));
    EXPECT_EQ(steps[1].state, S::Current);
    EXPECT_EQ(steps[1].action, QStringLiteral("Continuar"));
    EXPECT_EQ(steps[2].state, S::Open);
    EXPECT_EQ(steps[2].action, QStringLiteral("Começar"));
}

TEST(TrailOverviewTest, ExamStepFollowsTheTrailAndTheCertificate) {
    using S = TrailStepState::State;
    // Each object is built on the one before it, so the declaration order also makes destruction
    // run from the model back to the storage.
    state::MemoryStorage storage;
    state::LearnerState learner(storage);
    AppSession session(learner, nullptr, nullptr);
    TrilhaModel model(session);
    EXPECT_EQ(model.examStep().state, S::Locked);
    EXPECT_EQ(model.examStep().status, QStringLiteral("Conclua as cinco etapas"));
    EXPECT_EQ(model.examStep().action, QStringLiteral("Já sei CW"));
    EXPECT_EQ(model.bonusStep().subtitle, QStringLiteral("157 abreviações"));
    EXPECT_EQ(model.bonusStep().action, QStringLiteral("Abrir"));

    // Every stage done: no start button, and the exam is current without examOpen.
    learner.progress().set(completed(curriculum::buildTrail(u"", u"")));
    EXPECT_FALSE(model.startVisible());
    EXPECT_EQ(model.scoreText(), QStringLiteral("100%"));
    EXPECT_EQ(model.examStep().state, S::Current);
    model.openExam();
    EXPECT_EQ(session.route().screen, QStringLiteral("prova"));

    // The certificate goes into the session's own exam store. After that the same openExam() call
    // leads to "certificado" where it led to "prova" before.
    state::issueCertificate(session.examStore(), {QStringLiteral("C"), {}, {}, {}, 1, 1, {}, {}});
    EXPECT_EQ(model.examStep().status, QStringLiteral("Certificado emitido"));
    model.openExam();
    EXPECT_EQ(session.route().screen, QStringLiteral("certificado"));
}

TEST(TrailOverviewTest, CallsignRowFallsBackToTheNameWord) {
    state::MemoryStorage storage;
    state::LearnerState learner(storage);
    AppSession session(learner, nullptr, nullptr);
    TrilhaModel model(session);
    state::updateSettings(learner.settings(),
                          [](state::Settings &s) { s.name = QStringLiteral("João"); });
    // "João" gives four glyphs, and row 1 is its second letter in upper case.
    ASSERT_EQ(model.glyphs()->count(), 4);
    EXPECT_EQ(model.glyphs()->row<GlyphRow>(1).text, QStringLiteral("O"));
    EXPECT_EQ(model.glyphs()->row<GlyphRow>(1).code, QStringLiteral("---"));
    // The name is still set, so this shows that a callsign wins over it. The slash counts as a
    // glyph: P, Y, 2, / and B make five.
    state::updateSettings(learner.settings(),
                          [](state::Settings &s) { s.myCall = QStringLiteral("PY2/B"); });
    EXPECT_EQ(model.glyphs()->count(), 5);
}

} // namespace
} // namespace tonikey::ui
