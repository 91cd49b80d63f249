#include "audio/text_player.h"
#include "support/keying_rig.h"
#include "teleprinter_support.h"
#include "ui/screens/livre/livre_model.h"

#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace tonikey::ui {
namespace {

using test::key;

const QString C = QStringLiteral("-.-.");
const QString Q = QStringLiteral("--.-");
const QString E = QStringLiteral(".");
const QString eightDots = QStringLiteral("........");
const QString sixDots = QStringLiteral("......");
constexpr int waitMs = 20000; // only guards against a hang

class Livre : public testing::Test {
protected:
    explicit Livre(bool withAudio = false) : rig(withAudio) {
        model = std::make_unique<LivreModel>(rig.services.get(), nullptr);
        model->setClock([this] { return nowMs; });
    }
    LiveDecoder &decoder() { return *model->decoder(); }
    void tick(double ms) {
        nowMs += ms;
        test::fire(model->clockTimer());
    }

    test::Rig rig;
    double nowMs = 1000;
    std::unique_ptr<LivreModel> model;
};

TEST_F(Livre, RhythmWaitsForFiveKeyedCharactersAndIgnoresTyping) {
    for (const QChar c : QStringLiteral("CQCQC"))
        model->typeText(QString(c));
    tick(30000);
    EXPECT_EQ(model->rhythm(), "—") << "typed characters never count";

    for (int i = 0; i < 4; ++i)
        key(decoder(), E);
    tick(30000);
    EXPECT_EQ(model->rhythm(), "—");
    EXPECT_EQ(model->characters(), 9);

    key(decoder(), E);
    tick(0);
    // Five keyed characters, half a minute after the first: 5 / 5 / 0.5.
    EXPECT_EQ(model->rhythm(), "2");
    tick(30000);
    EXPECT_EQ(model->rhythm(), "1") << "pauses keep the clock running";

    model->clear();
    EXPECT_EQ(model->rhythm(), "—");
    EXPECT_EQ(model->characters(), 0);
}

TEST_F(Livre, ErrorSignTakesBackTheLastCharacterOverAWordSpace) {
    key(decoder(), eightDots);
    EXPECT_TRUE(decoder().text().isEmpty());
    EXPECT_TRUE(model->showPlaceholder());

    key(decoder(), C);
    key(decoder(), Q);
    decoder().push(test::wordEnd());
    EXPECT_EQ(decoder().text(), "CQ ");
    key(decoder(), eightDots);
    EXPECT_EQ(decoder().text(), "C");
    EXPECT_EQ(model->characters(), 1);
}

TEST_F(Livre, WordsGroupEntriesAndMarkTheNewOne) {
    key(decoder(), C);
    model->typeText(QStringLiteral("q d"));
    key(decoder(), sixDots);
    const TeleprinterModel &lines = *model->teleprinter();
    EXPECT_EQ(test::shownLines(lines), "CQ D*");
    const auto role = [&](int i, int r) { return lines.index(i, 0, lines.index(0, 0)).data(r); };
    EXPECT_EQ(role(0, TeleprinterModel::TooltipRole),
              QStringLiteral("Manipulado: −·−·. Clique para ouvir."));
    EXPECT_EQ(role(1, TeleprinterModel::TooltipRole),
              QStringLiteral("Digitado: −−·−. Clique para ouvir."));
    EXPECT_TRUE(role(3, TeleprinterModel::UnreadableRole).toBool());
    EXPECT_EQ(role(3, TeleprinterModel::EntryIndexRole), 4);
    EXPECT_EQ(model->freshIndex(), 4);
    EXPECT_EQ(model->unreadable(), 1);

    decoder().push(test::element('.')); // a pattern growing adds nothing to pop in
    EXPECT_EQ(model->freshIndex(), 4);
    EXPECT_EQ(model->letterPattern(), ".");
    EXPECT_EQ(model->letterHeading(), "Letra em formação");
}

// The view keeps every delegate it has: a change touches only the rows that changed.
TEST_F(Livre, TeleprinterChangesOnlyTheRowsThatChanged) {
    TeleprinterModel &lines = *model->teleprinter();
    test::RowChanges changes(lines);
    QFont font;
    font.setPixelSize(30);
    lines.setFont(font);
    QSignalSpy resets(&lines, &QAbstractItemModel::modelReset);
    model->typeText(QStringLiteral("CQ"));
    // Room for "CQD E" and the caret; "E5" in place of "E" does not fit.
    const qreal cqd = test::wordWidth(font, {{"C", C}, {"Q", Q}, {"D", "-.."}});
    const qreal e = test::wordWidth(font, {{"E", E}});
    ASSERT_GT(test::wordWidth(font, {{"5", "....."}}) - TeleprinterModel::wordPadding,
              TeleprinterModel::itemSpacing + TeleprinterModel::caretWidth);
    lines.setWidth(cqd + TeleprinterModel::itemSpacing + e + TeleprinterModel::itemSpacing +
                   TeleprinterModel::caretWidth);
    ASSERT_EQ(test::shownLines(lines), "CQ");

    const auto type = [&](const char *text) {
        return [this, text] { model->typeText(QString::fromLatin1(text)); };
    };
    const auto errorSign = [&] { key(decoder(), eightDots); };
    const struct {
        const char *step;
        std::function<void()> act;
        const char *shown;
        const char *rows; // as RowChanges writes them
    } steps[] = {
        {"a letter joins the word", type("D"), "CQD", "+0:2-2"},
        {"a space adds no row", type(" "), "CQD", ""},
        {"a new word on the line", type("E"), "CQD E", "+0:3-3"},
        {"the word grows past the edge and moves to a line of its own", type("5"), "CQD|E5",
         "-0:3-3 +line1-1"},
        {"the error sign: the shorter word moves back up", errorSign, "CQD E", "+0:3-3 -line1-1"},
        {"the error sign takes a word back", errorSign, "CQD", "-0:3-3"},
        {"and then a letter", errorSign, "CQ", "-0:2-2"},
        {"typed erase", [&] { model->typeKey(Qt::Key_Backspace, 0, {}); }, "C", "-0:1-1"},
    };
    for (const auto &step : steps) {
        changes.clear();
        step.act();
        EXPECT_EQ(test::shownLines(lines), step.shown) << step.step;
        EXPECT_EQ(changes.text(), step.rows) << step.step;
    }
    EXPECT_EQ(resets.size(), 0);

    model->clear();
    EXPECT_EQ(resets.size(), 1);
    EXPECT_EQ(lines.rowCount(), 0);
    EXPECT_TRUE(model->showPlaceholder());
}

TEST_F(Livre, TypingFieldKeys) {
    using K = LivreModel::KeyOutcome;
    EXPECT_EQ(model->typeKey(Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16")),
              K::LeaveToPlatform);
    EXPECT_EQ(model->typeKey(Qt::Key_Escape, 0, QString()), K::LeaveField);
    EXPECT_EQ(model->typeKey(Qt::Key_A, 0, QStringLiteral("a")), K::Handled);
    EXPECT_EQ(model->typeKey(0, 0, QStringLiteral("ç")), K::Handled)
        << "outside the table: dropped";
    EXPECT_EQ(model->typeKey(Qt::Key_Tab, 0, QStringLiteral("\t")), K::LeaveToPlatform);
    EXPECT_EQ(decoder().text(), "A");

    model->setTypeBarFocused(true);
    EXPECT_EQ(model->letterHeading(), "Última letra digitada");
    EXPECT_EQ(model->letterCaption(), QStringLiteral("A  ·−"));
    model->setTypeBarFocused(false);
    EXPECT_EQ(model->letterPattern(), "");

    key(decoder(), E);
    EXPECT_EQ(model->typeKey(Qt::Key_Backspace, 0, QStringLiteral("\b")), K::Handled);
    EXPECT_EQ(decoder().text(), "A") << "Backspace erases keyed entries too";
}

TEST_F(Livre, SlidersSaveAtOnceWithinTheirRanges) {
    model->setKeyerWpm(22);
    EXPECT_EQ(rig.settings->value().keyerWpm, 22);
    model->setKeyerWpm(90);
    EXPECT_EQ(rig.settings->value().keyerWpm, 40);
    model->setCharGapUnits(2.25);
    EXPECT_EQ(rig.settings->value().charGapUnits, 2.25);
    model->setCharGapUnits(std::nan(""));
    EXPECT_EQ(rig.settings->value().charGapUnits, 2.25);
    EXPECT_TRUE(rig.storage.get(QStringLiteral("cw.settings.v1"))->contains("\"keyerWpm\":40"));
}

TEST_F(Livre, PlaceholderNamesTheLearnersCall) {
    EXPECT_TRUE(model->placeholder().endsWith("Tente CQ CQ DE PR8JVN"));
    state::updateSettings(*rig.settings, [](state::Settings &s) { s.myCall = "PY2ABC"; });
    EXPECT_TRUE(model->placeholder().endsWith("Tente CQ CQ DE PY2ABC"));
}

// With the real audio client on the disk driver: what is played is judged by the tones that
// come back.
class LivreSound : public Livre {
protected:
    LivreSound() : Livre(true) {
        state::updateSettings(*rig.settings, [](state::Settings &s) {
            s.listenWpm = 40;
            s.effectiveWpm = 40;
        });
        subscription = rig.client->subscribe([this](const audio::OutMessage &m) {
            if (m.type == audio::OutMessage::Type::Tone && m.on)
                ++tones;
        });
    }
    bool waitIdle() {
        return QTest::qWaitFor([&] { return !model->player()->playing(); }, waitMs);
    }
    int tones = 0;
    base::Subscription subscription;
};

TEST_F(LivreSound, SpacePlaysTheLastWordAndAgainWithoutAnotherSpace) {
    model->typeText(QStringLiteral("CQ"));
    EXPECT_EQ(model->typeKey(Qt::Key_Space, 0, QStringLiteral(" ")), LivreModel::Handled);
    ASSERT_TRUE(model->player()->playing());
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(tones, 8); // -.-. --.-
    EXPECT_EQ(decoder().text(), "CQ ");

    model->typeKey(Qt::Key_Space, 0, QStringLiteral(" "));
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(tones, 16);
    EXPECT_EQ(decoder().text(), "CQ ");
}

TEST_F(LivreSound, OnlyUnreadableTextCanBeHeardButNotLooped) {
    key(decoder(), sixDots);
    EXPECT_TRUE(model->canHear());
    EXPECT_FALSE(model->canLoop());
    model->toggleLoop();
    EXPECT_FALSE(model->looping());
    model->hear();
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(tones, 0);
}

TEST_F(LivreSound, LoopPausesThreeSecondsOfSilenceAndClearStopsIt) {
    model->typeText(QStringLiteral("E"));
    model->toggleLoop();
    EXPECT_TRUE(model->looping());
    EXPECT_FALSE(model->canHear());
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->loopPause().isActive(); }, waitMs));
    EXPECT_EQ(tones, 1);
    // The schedule ends with a character gap of 3 units of 30 ms.
    EXPECT_EQ(model->loopPause().interval(), 2910);

    test::fire(model->loopPause());
    ASSERT_TRUE(model->player()->playing()) << "the next pass plays the text of its moment";
    QSignalSpy ended(model->player(), &audio::TextPlayer::finished);
    model->clear();
    EXPECT_FALSE(model->looping());
    EXPECT_FALSE(model->loopPause().isActive());
    EXPECT_TRUE(decoder().text().isEmpty());
    // The stopped pass ends when the audio thread says so; that end starts no pause.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ended.isEmpty(); }, waitMs));
    EXPECT_FALSE(model->player()->playing());
    EXPECT_FALSE(model->loopPause().isActive());
    EXPECT_FALSE(model->looping());
}

} // namespace
} // namespace tonikey::ui
