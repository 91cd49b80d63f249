// The free keying screen in the real window: C and Q keyed on the paddle keys with real X key
// events come out as "CQ" on the teleprinter and as two letters on the tape.
#include "app/runtime.h"
#include "state/sqlite_storage.h"
#include "support/wait_until.h"
#include "ui/screens/livre/livre_model.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtQml/QQmlExtensionPlugin>
#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(TonikeyPlugin)

namespace {

using tonikey::test::waitUntil;

// Real X key events through one xdotool reading commands as they are written.
class Keys {
public:
    Keys() {
        xdotool_.start("xdotool", {"-"});
        started_ = xdotool_.waitForStarted();
    }
    ~Keys() {
        xdotool_.closeWriteChannel();
        xdotool_.waitForFinished(5000);
    }
    bool started() const { return started_; }
    void send(const QString &line) {
        xdotool_.write((line + '\n').toLatin1());
        xdotool_.waitForBytesWritten(1000);
    }

private:
    QProcess xdotool_;
    bool started_ = false;
};

// Taps each element's paddle when the audio thread reports the element before it, never by the
// wall clock. A tap (press and release sent together) is never held into a second element
// however slow the interface is. The opposite paddle is tapped once the element before has
// started (the keyer remembers it, or starts it in the gap); the same paddle once that element
// has ended. Either way the tap has the rest of the element and the whole character gap to land,
// which the settings widen to four units (a second) at 5 wpm.
class ElementKeyer {
public:
    ElementKeyer(Keys &keys, const tonikey::audio::ToneTimeline &timeline)
        : keys_(keys), timeline_(timeline) {}

    // `elements` of one character, '.' on A and '-' on C (the default bindings).
    bool key(const QString &elements) {
        for (qsizetype i = 0; i < elements.size(); ++i) {
            const std::size_t before = timeline_.tones().size();
            if (i > 0 && elements[i] == elements[i - 1] &&
                !waitUntil([&] { return !timeline_.toneActive(); }, 5000))
                return false;
            const QString key = elements[i] == u'.' ? QStringLiteral("a") : QStringLiteral("c");
            keys_.send(QStringLiteral("keydown %1 keyup %1").arg(key));
            if (!waitUntil([&] { return timeline_.tones().size() > before; }, 5000))
                return false;
        }
        return true;
    }

private:
    Keys &keys_;
    const tonikey::audio::ToneTimeline &timeline_;
};

TEST(LivreKeying, CAndQBecomeCqOnTheTeleprinterAndTwoLettersOnTheTape) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        auto storage = tonikey::state::SqliteStorage::open(dir.filePath("storage.sqlite3"));
        ASSERT_TRUE(storage);
        storage->set(
            "cw.settings.v1",
            R"({"onboarded":true,"myCall":"PY2XYZ","keyerWpm":5,"charGapUnits":4,"wordGapUnits":8})");
        storage->set("cw.route", R"({"screen":"livre"})");
    }
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", dir.filePath("out.raw").toLocal8Bit());

    // SDL's disk driver paces itself by whole milliseconds per buffer: 480 frames at 48 kHz are
    // exactly 10 ms, so elements last about as long as they sound and each key has its slack.
    tonikey::audio::AudioDevice::Options audioOptions;
    audioOptions.requestedFrames = 480;
    tonikey::audio::AudioClient audio(audioOptions, nullptr);
    tonikey::app::Runtime runtime(dir.path(), &audio);
    QString error;
    QQuickWindow *window = runtime.load(&error);
    ASSERT_NE(window, nullptr) << qPrintable(error);
    EXPECT_FALSE(runtime.show().has_value());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    // The screen is built between the first frames.
    tonikey::ui::LivreModel *model = nullptr;
    waitUntil([&] { return (model = window->findChild<tonikey::ui::LivreModel *>()) != nullptr; },
              10000);
    ASSERT_NE(model, nullptr) << "the free keying screen is not shown";

    QProcess focus;
    focus.start("xdotool", {"windowfocus", "--sync", QString::number(window->winId())});
    ASSERT_TRUE(focus.waitForFinished(10000));
    ASSERT_TRUE(waitUntil([&] { return window->isActive(); }, 5000));

    Keys keys;
    ASSERT_TRUE(keys.started());
    // The first key press starts the audio.
    keys.send("key shift");
    ASSERT_TRUE(waitUntil([&] { return audio.running(); }, 10000));

    const auto &timeline = runtime.services().timeline();
    ElementKeyer keyer(keys, timeline);
    ASSERT_TRUE(keyer.key("-.-.")) << "an element of C did not sound";
    ASSERT_TRUE(waitUntil([&] { return timeline.labels().size() == 1; }, 5000));
    ASSERT_TRUE(keyer.key("--.-")) << "an element of Q did not sound";

    // A picture of the screen while the last element of the Q sounds.
    const QString file = qEnvironmentVariable("TONIKEY_SCREENSHOT");
    if (!file.isEmpty())
        window->grabWindow().save(file);

    // The character closes two units after the last dash.
    waitUntil([&] { return model->decoder()->text().trimmed() == QLatin1String("CQ"); }, 5000);
    EXPECT_EQ(model->decoder()->text().trimmed().toStdString(), "CQ");
    EXPECT_EQ(model->characters(), 2);
    EXPECT_TRUE(model->decoder()->pending().isEmpty());

    QStringList labels;
    for (const auto &label : runtime.services().timeline().labels())
        labels << label.ch;
    EXPECT_EQ(labels, (QStringList{"C", "Q"}));
    // Eight elements sounded: eight tones on the tape's history.
    EXPECT_EQ(runtime.services().timeline().tones().size(), 8u);
}

} // namespace

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
