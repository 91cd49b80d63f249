// The survey dialog's model over the real survey, with the service out of reach: what the
// learner reads for each choice, and what is kept after "Enviar", "Agora não" or a quit.

#include "services/online_services.h"
#include "state/exam_record.h"
#include "state/learner_state.h"
#include "ui/survey/survey_card_model.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace tonikey;
using Model = ui::SurveyCardModel;

namespace {

struct Rig {
    explicit Rig(const QString &name = QStringLiteral("Ana Maria"))
        : learner(storage), exam(state::makeExamStore(storage)),
          online({learner.settings(), learner.progress(), *exam, storage, sessionArea},
                 QStringLiteral("http://127.0.0.1:9/api"), true) {
        learner.settings().set([&](state::Settings s) {
            s.onboarded = true;
            s.myCall = QStringLiteral("PY2ABC");
            s.name = name;
            return s;
        });
    }
    std::optional<services::SurveyState> stored() { return online.survey().stored(); }

    state::MemoryStorage storage;
    state::MemoryStorage sessionArea;
    state::LearnerState learner;
    std::unique_ptr<state::ExamStore> exam;
    services::OnlineServices online;
};

TEST(SurveyCard, TextsFollowTheNameAndTheChosenScore) {
    Rig rig;
    Model model(rig.online);
    EXPECT_EQ(model.title(),
              "De 0 a 10, quanto você recomendaria o Tonikey a um colega radioamador, Ana?");
    EXPECT_EQ(model.thanksHeading(), "Obrigado, Ana!");
    EXPECT_FALSE(model.canSend());
    EXPECT_EQ(model.prompt(), "");

    model.choose(9);
    EXPECT_EQ(model.prompt(), "Que bom! O que você mais gostou?");
    model.setComment(QStringLiteral("A cópia Koch"));
    model.choose(6);
    EXPECT_EQ(model.category(), Model::Category::Detractor);
    EXPECT_EQ(model.prompt(), "O que mais atrapalhou? Conte e eu corrijo.");
    EXPECT_EQ(model.comment(), "A cópia Koch") << "switching the score keeps the comment";
    model.choose(8);
    EXPECT_EQ(model.prompt(), "O que faltou para ser nota 10?");
    model.choose(11);
    EXPECT_EQ(model.score(), 8) << "out of range is no choice";
    EXPECT_TRUE(model.canSend());

    model.setComment(QString(1200, u'x'));
    EXPECT_EQ(model.comment().size(), services::surveyCommentLimit);

    rig.learner.settings().set([](state::Settings s) {
        s.name.clear();
        return s;
    });
    EXPECT_EQ(model.title(),
              "De 0 a 10, quanto você recomendaria o Tonikey a um colega radioamador?");
    EXPECT_EQ(model.thanksHeading(), "Obrigado!");
}

TEST(SurveyCard, SendShowsTheThanksThenKeepsTheAnswerAndCloses) {
    Rig rig;
    Model model(rig.online);
    model.setThanksDelay(50);
    rig.online.survey().openNow();
    ASSERT_TRUE(model.open());
    model.choose(10);
    model.setComment(QStringLiteral("  Ótimo para treinar  "));
    model.send();
    EXPECT_EQ(model.stage(), Model::Stage::Thanks);
    EXPECT_TRUE(model.open()) << "the thanks show before the dialog closes";
    EXPECT_FALSE(rig.stored() && rig.stored()->pending);
    model.decline(); // the answer is on its way: the close button does not undo it

    QTRY_VERIFY_WITH_TIMEOUT(!model.open(), 2000);
    const auto state = rig.stored();
    ASSERT_TRUE(state && state->pending);
    EXPECT_TRUE(state->done);
    EXPECT_EQ(state->pending->score, 10);
    EXPECT_EQ(state->pending->comment, "Ótimo para treinar");
    EXPECT_EQ(state->pending->callsign, "PY2ABC");

    // Opened again, it asks from the start.
    rig.online.survey().openNow();
    EXPECT_EQ(model.stage(), Model::Stage::Question);
    EXPECT_EQ(model.score(), -1);
    EXPECT_EQ(model.comment(), "");
}

TEST(SurveyCard, DeclineClosesAndKeepsAnEarlierPendingAnswer) {
    Rig rig;
    const services::SurveyState may{QStringLiteral("2000-05"), 3, true,
                                    services::SurveyAnswer{4, QStringLiteral("lento"), {}, {}}};
    rig.storage.set(QString(services::surveyKey), may.toJson());
    Model model(rig.online);
    rig.online.survey().openNow();
    model.choose(3);
    model.decline();
    EXPECT_FALSE(model.open());
    const auto state = rig.stored();
    ASSERT_TRUE(state);
    EXPECT_TRUE(state->done);
    EXPECT_NE(state->month, "2000-05");
    ASSERT_TRUE(state->pending);
    EXPECT_EQ(state->pending->comment, "lento");
}

TEST(SurveyCard, QuittingDuringTheThanksStillKeepsTheAnswer) {
    Rig rig;
    {
        Model model(rig.online);
        rig.online.survey().openNow();
        model.choose(7);
        model.send();
    }
    const auto state = rig.stored();
    ASSERT_TRUE(state && state->pending);
    EXPECT_EQ(state->pending->score, 7);
    EXPECT_FALSE(rig.online.survey().isOpen());
}

} // namespace
