// The free keying screen in the real window: C and Q keyed on the paddle keys with real X key
// events come out as "CQ" on the teleprinter and as two letters on the tape.
#include "../../support/wait_until.h"
#include "app/runtime.h"
#include "state/sqlite_storage.h"
#include "ui/screens/livre/livre_model.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>
#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(TonikeyPlugin)

namespace {

using tonikey::test::waitUntil;

// Each tap is shorter than a unit. At 5 wpm a unit is 240 ms: every tap lands in a tone of the
// opposite element, or in the gap after one of the same element, so the keyer remembers it and
// the elements follow each other without a character gap:
//   C  dash (tap), dot (tapped during the dash), dash (during the dot), dot (during the dash)
//   Q  dash, dash (tapped in the gap), dot (during the dash), dash (during the dot)
const QStringList keying{"key",     "shift", "sleep",   "1", // the first key press starts the audio
                         "keydown", "c",     "keyup",   "c",    "sleep",   "0.4", "keydown", "a",
                         "keyup",   "a",     "sleep",   "0.65", "keydown", "c",   "keyup",   "c",
                         "sleep",   "0.75",  "keydown", "a",    "keyup",   "a",   "sleep",   "2.0",
                         "keydown", "c",     "keyup",   "c",    "sleep",   "0.8", "keydown", "c",
                         "keyup",   "c",     "sleep",   "0.5",  "keydown", "a",   "keyup",   "a",
                         "sleep",   "0.7",   "keydown", "c",    "keyup",   "c"};

TEST(LivreKeying, CAndQBecomeCqOnTheTeleprinterAndTwoLettersOnTheTape) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        auto storage = tonikey::state::SqliteStorage::open(dir.filePath("storage.sqlite3"));
        ASSERT_TRUE(storage);
        storage->set("cw.settings.v1", R"({"onboarded":true,"myCall":"PY2XYZ","keyerWpm":5})");
        storage->set("cw.route", R"({"screen":"livre"})");
    }
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", dir.filePath("out.raw").toLocal8Bit());

    // SDL's disk driver paces itself by whole milliseconds per buffer: 480 frames at 48 kHz are
    // exactly 10 ms, so the keyer's clock keeps step with the key events' wall clock.
    tonikey::audio::AudioDevice::Options audioOptions;
    audioOptions.requestedFrames = 480;
    tonikey::audio::AudioClient audio(audioOptions, nullptr);
    tonikey::app::Runtime runtime(dir.path(), &audio);
    QString error;
    QQuickWindow *window = runtime.load(&error);
    ASSERT_NE(window, nullptr) << qPrintable(error);
    EXPECT_FALSE(runtime.show().has_value());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    auto *model = window->findChild<tonikey::ui::LivreModel *>();
    ASSERT_NE(model, nullptr) << "the free keying screen is not shown";

    QProcess focus;
    focus.start("xdotool", {"windowfocus", "--sync", QString::number(window->winId())});
    ASSERT_TRUE(focus.waitForFinished(10000));
    QTest::qWait(300);

    QProcess xdotool;
    xdotool.start("xdotool", keying);
    ASSERT_TRUE(xdotool.waitForStarted());

    // A picture of the screen in the middle of the Q.
    QTimer::singleShot(5200, window, [window] {
        const QString file = qEnvironmentVariable("TONIKEY_SCREENSHOT");
        if (!file.isEmpty())
            window->grabWindow().save(file);
    });
    ASSERT_TRUE(waitUntil([&] { return xdotool.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(xdotool.exitCode(), 0) << xdotool.readAllStandardError().constData();

    // The last dash ends about 1.4 s after the last tap; the character closes two units later.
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
