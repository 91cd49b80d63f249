#include "curriculum/generators.h"
#include "morse/morse.h"
#include "state/learner_state.h"
#include "state/sending_sources.h"
#include "support/keying_rig.h"
#include "ui/keyed/keyed_text_exercise.h"
#include "ui/screens/transmissao/transmissao_model.h"
#include "ui/shell/app_session.h"

#include <QVariantMap>
#include <gtest/gtest.h>

namespace tonikey::ui {
namespace {

using state::SendingSource;

// Scripted draws, repeated when they run out.
state::RandomSource scripted(QList<double> draws) {
    auto at = std::make_shared<qsizetype>(0);
    return [draws, at] { return draws.isEmpty() ? 0.0 : draws[(*at)++ % draws.size()]; };
}

TEST(SendingSourcesTest, EachSourceProducesWhatItsRowSays) {
    state::Settings settings;
    settings.groupSize = 5;
    const auto text = [&](SendingSource source, QList<double> draws, const QString &own = {}) {
        return state::sendingText(source, settings, own, scripted(std::move(draws)));
    };
    const QStringList &radio = curriculum::radioAbbreviations();
    const QStringList &english = curriculum::englishWords();
    // Position i of n is drawn by (i + 0.5) / n.
    const auto at = [](int i, qsizetype n) { return (i + 0.5) / double(n); };

    EXPECT_EQ(text(SendingSource::Radio, {at(3, radio.size()), at(3, radio.size())}),
              radio[3] + u' ' + radio[3])
        << "two words, repetition allowed";
    EXPECT_EQ(text(SendingSource::Ingles, {at(0, english.size()), at(82, english.size())}),
              QStringLiteral("THE SOON"));
    EXPECT_EQ(text(SendingSource::Portugues, {at(11, 28)}), QStringLiteral("BRASIL"));
    // Prefix, digit, suffix length, letters.
    EXPECT_EQ(text(SendingSource::Indicativos,
                   {at(0, 43), at(2, 10), at(2, 3), at(0, 26), at(1, 26), at(2, 26)}),
              QStringLiteral("PY2ABC"));
    // A learner without a callsign is PR8JVN in every contact phrase that names the own station.
    const QString contact = text(SendingSource::Qso, {at(0, 43), at(5, 10), at(0, 3), at(16, 26),
                                                      at(6, 7)}); // template 7: "{call} DE {own}"
    EXPECT_EQ(contact, QStringLiteral("PY5Q DE PR8JVN R TU 5NN BK"));
    settings.myCall = QStringLiteral("PU2ABC");
    EXPECT_TRUE(text(SendingSource::Qso, {at(0, 43), at(5, 10), at(0, 3), at(16, 26), at(6, 7)})
                    .endsWith(QStringLiteral("DE PU2ABC R TU 5NN BK")));

    settings.kochLesson = 1;
    const QString koch = text(SendingSource::Koch, {0.2, 0.7, 0.4, 0.99, 0.0});
    EXPECT_EQ(koch, QStringLiteral("KMKMK")) << "uniform over K and M";
    settings.groupSize = 3;
    EXPECT_EQ(text(SendingSource::Letras, {at(25, 26), at(0, 26), at(12, 26)}),
              QStringLiteral("ZAM"));
    EXPECT_EQ(text(SendingSource::Numeros, {at(0, 10), at(9, 10), at(5, 10)}),
              QStringLiteral("095"));

    EXPECT_EQ(text(SendingSource::Livre, {}, QStringLiteral("  cq de py2xyz  ")),
              QStringLiteral("CQ DE PY2XYZ"));
    EXPECT_EQ(text(SendingSource::Livre, {}, QStringLiteral("   ")), QStringLiteral("CQ"));

    EXPECT_EQ(state::initialOwnText(state::Settings{}), QStringLiteral("CQ CQ DE PR8JVN K"));
    EXPECT_EQ(state::initialOwnText(settings), QStringLiteral("CQ CQ DE PU2ABC K"));
    QStringList labels;
    for (const auto &info : state::sendingSources())
        labels << QString::fromUtf8(info.label);
    EXPECT_EQ(labels.join(u','), QStringLiteral("Abreviações,Indicativos,QSO,Português,Inglês,"
                                                "Koch,Letras,Números,Meu texto"));
}

// The screen's model and the real keyed-text exercise on its text, keyed through the decoder.
class Sending : public testing::Test {
protected:
    Sending() {
        state::updateSettings(learner.settings(), [](state::Settings &s) {
            s.groupSize = 2;
            s.keyerWpm = 18;
        });
        model = std::make_unique<TransmissaoModel>(session, &services, scripted({0.1, 0.9}));
        model->setClock([this] { return now; });
        exercise.setText(model->text());
        QObject::connect(model.get(), &TransmissaoModel::textChanged, &exercise,
                         [this] { exercise.setText(model->text()); });
        QObject::connect(&exercise, &KeyedTextExercise::result, model.get(),
                         &TransmissaoModel::textFinished);
    }
    // Keys every target character, or `wrong` in place of the character at `wrongAt`, and lets
    // the pause after the attempt run out.
    void keyText(int wrongAt = -1, const QString &wrong = QStringLiteral("-.--")) {
        const QStringList targets = exercise.expected();
        for (qsizetype i = 0; i < targets.size(); ++i)
            test::key(exercise.decoder(), i == wrongAt ? wrong : *morse::patternOf(targets[i]));
        test::fire(exercise.lockTimer());
    }
    const state::Progress &progress() { return learner.progress().value(); }

    state::MemoryStorage storage;
    state::LearnerState learner{storage};
    AppSession session{learner, nullptr, nullptr};
    KeyingServices services{nullptr, nullptr, &learner.settings()};
    std::unique_ptr<TransmissaoModel> model;
    KeyedTextExercise exercise{nullptr, nullptr};
    QDateTime now = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
};

TEST_F(Sending, AnErrorFreeTextIsReplacedAndAWrongCharacterIsMarkedAtOnce) {
    model->selectSource(TransmissaoModel::Letras); // draws 0.1, 0.9: "CX"
    ASSERT_EQ(model->text(), QStringLiteral("CX"));
    EXPECT_EQ(model->accuracyText(), QStringLiteral("—"));
    EXPECT_EQ(model->accuracyUnit(), QString());

    test::key(exercise.decoder(), QStringLiteral("-.-.")); // C
    test::key(exercise.decoder(), QStringLiteral("-.--")); // Y where X is expected
    const QList<KeyedCell> cells = exercise.cellRows();
    ASSERT_EQ(cells.size(), 2);
    EXPECT_EQ(cells[0].state, KeyedCell::State::Ok);
    EXPECT_EQ(cells[1].state, KeyedCell::State::Wrong);
    EXPECT_EQ(exercise.status(), KeyedTextExercise::Status::Bad);
    test::fire(exercise.lockTimer());
    EXPECT_EQ(model->text(), QStringLiteral("CX")) << "a text with an error stays";
    EXPECT_EQ(model->perfect(), 0);
    EXPECT_EQ(model->perfectUnit(), QStringLiteral("/ 1"));
    EXPECT_EQ(model->accuracyText(), QStringLiteral("50"));
    EXPECT_EQ(model->accuracyUnit(), QStringLiteral("%"));
    EXPECT_EQ(progress().chars.value(QStringLiteral("X")).txTotal, 1);
    EXPECT_EQ(progress().chars.value(QStringLiteral("X")).txOk, 0);
    EXPECT_EQ(progress().chars.value(QStringLiteral("C")).txOk, 1);
    EXPECT_FALSE(progress().chars.contains(QStringLiteral("Y")));

    keyText();
    EXPECT_EQ(model->perfect(), 1);
    EXPECT_EQ(model->perfectUnit(), QStringLiteral("/ 2"));
    EXPECT_EQ(model->accuracyText(), QStringLiteral("75"));
    EXPECT_EQ(model->text(), QStringLiteral("CX")) << "the scripted draws repeat";
    EXPECT_EQ(exercise.sent(), QStringList()) << "a fresh attempt";

    // An unreadable character counts as a miss of the one expected there.
    keyText(0, QStringLiteral("......"));
    EXPECT_EQ(progress().chars.value(QStringLiteral("C")).txTotal, 3);
    EXPECT_EQ(progress().chars.value(QStringLiteral("C")).txOk, 2);
    EXPECT_TRUE(progress().sessions.isEmpty());
}

TEST_F(Sending, EveryTenthFinishedTextIsLoggedWithItsOwnCounts) {
    model->selectSource(TransmissaoModel::Letras);
    for (int i = 0; i < 10; ++i) {
        now = now.addSecs(6);
        keyText(i == 0 ? 1 : -1, QStringLiteral("-.--"));
    }
    ASSERT_EQ(progress().sessions.size(), 1);
    const state::PracticeEntry first = progress().sessions.first();
    EXPECT_EQ(first.kind, QStringLiteral("transmissao"));
    EXPECT_EQ(first.detail, QStringLiteral("Letras"));
    EXPECT_DOUBLE_EQ(first.accuracy, 19.0 / 20.0);
    EXPECT_EQ(first.chars, 20);
    EXPECT_EQ(first.wpm, 18);
    EXPECT_EQ(first.seconds, 60);

    model->selectSource(TransmissaoModel::Livre);
    for (int i = 10; i < 25; ++i) {
        now = now.addSecs(3);
        keyText();
    }
    ASSERT_EQ(progress().sessions.size(), 2) << "texts 21 to 25 wait for the thirtieth";
    const state::PracticeEntry second = progress().sessions.first();
    EXPECT_EQ(second.detail, QStringLiteral("Meu texto"));
    EXPECT_EQ(second.chars, 10 * 13) << "texts 11 to 20 only, CQCQDEPR8JVNK each";
    EXPECT_DOUBLE_EQ(second.accuracy, 1.0);
    EXPECT_EQ(second.seconds, 30);
    EXPECT_EQ(model->perfectUnit(), QStringLiteral("/ 25"));
    EXPECT_EQ(model->perfect(), 24);

    // Leaving drops the unlogged texts; their characters are counted already.
    const int txBefore = progress().chars.value(QStringLiteral("Q")).txTotal;
    model.reset();
    EXPECT_EQ(progress().sessions.size(), 2);
    EXPECT_EQ(progress().chars.value(QStringLiteral("Q")).txTotal, txBefore);
}

TEST_F(Sending, SkipAndTheOwnTextChangeOnlyTheText) {
    model->selectSource(TransmissaoModel::Numeros);
    model->skip();
    EXPECT_EQ(model->text().size(), 2);
    EXPECT_EQ(model->perfectUnit(), QStringLiteral("/ 0"));
    EXPECT_TRUE(progress().chars.isEmpty());

    EXPECT_EQ(model->ownText(), QStringLiteral("CQ CQ DE PR8JVN K"));
    EXPECT_FALSE(model->ownTextShown());
    model->selectSource(TransmissaoModel::Livre);
    EXPECT_TRUE(model->ownTextShown());
    EXPECT_EQ(model->text(), QStringLiteral("CQ CQ DE PR8JVN K"));
    model->setOwnText(QStringLiteral("tu 73"));
    EXPECT_EQ(model->ownText(), QStringLiteral("TU 73"));
    EXPECT_EQ(model->text(), QStringLiteral("CQ CQ DE PR8JVN K")) << "until \"Usar texto\"";
    model->useOwnText();
    EXPECT_EQ(model->text(), QStringLiteral("TU 73"));
    model->setOwnText(QString());
    model->useOwnText();
    EXPECT_EQ(model->text(), QStringLiteral("CQ"));
}

} // namespace
} // namespace tonikey::ui
