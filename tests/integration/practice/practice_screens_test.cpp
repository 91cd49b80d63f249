// The practice screens in the real window with real key events, the sound recorded by SDL's disk
// driver and measured to the sample.
#include "app/runtime.h"
#include "audio/engine/tone_processor.h"
#include "morse/morse.h"
#include "state/sqlite_storage.h"
#include "support/tone_runs.h"
#include "support/wait_until.h"
#include "ui/keyed/keyed_text_exercise.h"
#include "ui/screens/koch/koch_model.h"
#include "ui/screens/referencia/referencia_model.h"
#include "ui/screens/transmissao/transmissao_model.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtQml/QQmlExtensionPlugin>
#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(TonikeyPlugin)

namespace {

using tonikey::test::ToneRun;
using tonikey::test::waitUntil;

bool xdotool(const QStringList &args) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    return p.waitForFinished(20000) && p.exitCode() == 0;
}

// A data folder with the learner's records, and the app over it on the disk driver.
class Practice : public testing::Test {
protected:
    // `realTime`: the device paces itself like a real one (the keyer's clock then keeps step with
    // the key events' wall clock); otherwise it runs as fast as it can.
    void open(const QByteArray &settings, const QByteArray &route, bool realTime = false) {
        ASSERT_TRUE(dir.isValid());
        {
            auto storage = tonikey::state::SqliteStorage::open(dir.filePath("storage.sqlite3"));
            ASSERT_TRUE(storage);
            storage->set("cw.settings.v1", settings);
            storage->set("cw.route", route);
        }
        recording = dir.filePath("out.raw");
        dir.setAutoRemove(qEnvironmentVariableIsEmpty("TONIKEY_KEEP"));
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", recording.toLocal8Bit());
        tonikey::audio::AudioDevice::Options options;
        if (realTime) {
            // 480 frames at 48 kHz are exactly the 10 ms the disk driver waits per buffer.
            qunsetenv("SDL_DISKAUDIODELAY");
            options.requestedFrames = 480;
        } else {
            qputenv("SDL_DISKAUDIODELAY", "1");
        }
        audio = std::make_unique<tonikey::audio::AudioClient>(options, nullptr);
        runtime = std::make_unique<tonikey::app::Runtime>(dir.path(), audio.get());
        QString error;
        window = runtime->load(&error);
        ASSERT_NE(window, nullptr) << qPrintable(error);
        runtime->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        ASSERT_TRUE(xdotool({"windowfocus", "--sync", QString::number(window->winId())}));
        QTest::qWait(300);
    }
    // Closes the app so that the recording is complete, and measures it.
    std::vector<ToneRun> recorded() {
        const int rate = audio->sampleRate();
        runtime.reset();
        audio.reset();
        std::vector<ToneRun> tones = tonikey::test::switchRuns(
            tonikey::test::readFirstChannel(recording.toStdString(), 2),
            std::size_t(std::llround(tonikey::audio::ToneProcessor::rampSeconds * rate)));
        // Only what lies between the first and the last tone.
        while (!tones.empty() && !tones.front().tone)
            tones.erase(tones.begin());
        while (!tones.empty() && !tones.back().tone)
            tones.pop_back();
        return tones;
    }
    // The tones and inner silences a schedule makes at `rate`, as the engine rounds them.
    static std::vector<ToneRun> expected(const std::vector<tonikey::morse::PlaySegment> &schedule,
                                         int rate) {
        std::vector<ToneRun> runs;
        for (const auto &segment : schedule)
            runs.push_back({segment.on, std::size_t(std::llround(segment.seconds * rate))});
        if (!runs.empty())
            runs.pop_back(); // the closing silence runs into the idle device
        return runs;
    }

    QTemporaryDir dir{QDir::tempPath() + QStringLiteral("/practice-XXXXXX")};
    QString recording;
    std::unique_ptr<tonikey::audio::AudioClient> audio;
    std::unique_ptr<tonikey::app::Runtime> runtime;
    QQuickWindow *window = nullptr;
};

std::string describe(const std::vector<ToneRun> &runs) {
    std::string text;
    for (const ToneRun &run : runs)
        text += (run.tone ? "t" : "g") + std::to_string(run.samples) + " ";
    return text;
}

TEST_F(Practice, kochGroupsArePlayedExactlyAsScheduledAndTheTypedCopyIsGraded) {
    open(R"({"onboarded":true,"myCall":"PY2XYZ","kochLesson":3,"groupSize":2,"groupCount":5,)"
         R"("listenWpm":25,"effectiveWpm":15,"toneHz":700})",
         R"({"screen":"koch"})");
    auto *model = window->findChild<tonikey::ui::KochModel *>();
    ASSERT_NE(model, nullptr) << "the Koch screen is not shown";

    // A plain Enter starts the copy through "Iniciar cópia"; it also starts the audio.
    ASSERT_TRUE(xdotool({"key", "Return"}));
    ASSERT_TRUE(waitUntil([&] { return model->phase() == tonikey::ui::KochModel::Tocando; }, 5000));
    const QString sent = model->sent();
    EXPECT_EQ(sent.size(), 5 * 2 + 4);
    ASSERT_TRUE(waitUntil([&] { return model->playing(); }, 5000));
    ASSERT_TRUE(waitUntil([&] { return !model->playing(); }, 60000));

    // The copy area has the focus: the copy is typed into it, in lower case.
    ASSERT_TRUE(xdotool({"type", "--delay", "30", sent.toLower()}));
    ASSERT_TRUE(waitUntil([&] { return model->typed() == sent; }, 5000))
        << model->typed().toStdString() << " for " << sent.toStdString();
    model->grade();
    ASSERT_TRUE(model->result());
    EXPECT_EQ(model->result()->accuracy, 1.0);
    const auto &sessions = runtime->session().progress().sessions;
    ASSERT_EQ(sessions.size(), 1);
    EXPECT_EQ(sessions.first().detail, QStringLiteral("Lição 3"));

    const int rate = audio->sampleRate();
    ASSERT_GT(rate, 0);
    const auto schedule = tonikey::morse::buildSchedule(
        QStringLiteral("VVV = ") + sent + QStringLiteral(" +"), 25, 15);
    const std::vector<ToneRun> want = expected(schedule, rate);
    const std::vector<ToneRun> got = recorded();
    EXPECT_EQ(describe(got), describe(want));
}

// Delegates belong to their view only as visual children, so the object tree does not find them.
QQuickItem *findItem(QQuickItem *root, const QString &name) {
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// xdotool steps that key `text` on the paddle keys (dot on A, dash on C) at 5 wpm, one unit being
// 240 ms: each tap is shorter than a unit, the next element's tap comes 1.4 units after the
// element ends (within the character), and 3.5 units of silence close the character.
QStringList keyingSteps(const QStringList &characters) {
    constexpr double unit = 0.24;
    QStringList steps{"key", "shift", "sleep", "1"}; // the first key press starts the audio
    for (const QString &ch : characters) {
        const QString pattern = tonikey::morse::patternOf(ch).value_or(QString());
        for (qsizetype i = 0; i < pattern.size(); ++i) {
            const bool dash = pattern[i] == u'-';
            const QString key = dash ? QStringLiteral("c") : QStringLiteral("a");
            const double after = (dash ? 3 : 1) + (i + 1 == pattern.size() ? 3.5 : 1.4);
            steps << "keydown" << key << "keyup" << key << "sleep"
                  << QString::number(after * unit, 'f', 3);
        }
    }
    return steps;
}

TEST_F(Practice, transmissaoKeyedTextIsJudgedAndReplaced) {
    open(R"({"onboarded":true,"myCall":"PY2XYZ","keyerWpm":5,"groupSize":3})",
         R"({"screen":"transmissao"})", true);
    auto *model = window->findChild<tonikey::ui::TransmissaoModel *>();
    auto *exercise = window->findChild<tonikey::ui::KeyedTextExercise *>();
    ASSERT_NE(model, nullptr) << "the sending practice is not shown";
    ASSERT_NE(exercise, nullptr);
    model->selectSource(tonikey::ui::TransmissaoModel::Letras);
    const QString text = model->text();
    ASSERT_EQ(exercise->text(), text);
    ASSERT_EQ(exercise->expected().size(), 3);

    QProcess keys;
    keys.start("xdotool", keyingSteps(exercise->expected()));
    ASSERT_TRUE(keys.waitForStarted());
    // The first character is judged as soon as it closes, long before the text is finished.
    ASSERT_TRUE(waitUntil([&] { return exercise->sent().size() == 1; }, 20000));
    EXPECT_EQ(exercise->sent().first(), exercise->expected().first());
    EXPECT_EQ(model->finished(), 0);
    ASSERT_TRUE(waitUntil([&] { return keys.state() == QProcess::NotRunning; }, 40000));
    EXPECT_EQ(keys.exitCode(), 0);

    ASSERT_TRUE(waitUntil([&] { return model->finished() == 1; }, 5000))
        << "sent: " << exercise->sent().join(',').toStdString() << " for " << text.toStdString();
    EXPECT_EQ(model->perfect(), 1);
    EXPECT_EQ(model->accuracyText(), QStringLiteral("100"));
    EXPECT_NE(model->text(), text) << "an error-free text is replaced";
    EXPECT_EQ(exercise->text(), model->text());
    const auto &chars = runtime->session().progress().chars;
    for (const QString &ch : tonikey::morse::tokenize(text))
        EXPECT_GE(chars.value(ch).txOk, 1) << ch.toStdString();
}

TEST_F(Practice, referenciaClickOnACardPlaysItsSign) {
    open(R"({"onboarded":true,"myCall":"PY2XYZ","listenWpm":20,"effectiveWpm":20})",
         R"({"screen":"referencia"})");
    auto *model = window->findChild<tonikey::ui::ReferenciaModel *>();
    ASSERT_NE(model, nullptr) << "the reference charts are not shown";
    // The screen is built behind the first frame, so its cards may come after its model.
    QQuickItem *card = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            card = findItem(window->contentItem(), QStringLiteral("referenceCard-K"));
            return card != nullptr;
        },
        10000))
        << "the K card is not shown";
    QTest::qWait(600); // the screen's entrance has settled
    const QPointF centre = card->mapToGlobal(QPointF(card->width() / 2, card->height() / 2));
    ASSERT_TRUE(xdotool({"mousemove", "--sync", QString::number(int(centre.x())),
                         QString::number(int(centre.y()))}));
    ASSERT_TRUE(xdotool({"click", "1"}));
    ASSERT_TRUE(waitUntil([&] { return model->playingIndex() == 10; }, 5000));
    ASSERT_TRUE(waitUntil([&] { return model->playingIndex() == -1; }, 20000));

    const int rate = audio->sampleRate();
    const auto want = expected(tonikey::morse::buildSchedule(QStringLiteral("K"), 20), rate);
    EXPECT_EQ(describe(recorded()), describe(want));
}

} // namespace

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
