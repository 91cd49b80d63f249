// Memory while keying on the free keying screen: the resident set of the whole process at rest
// and then every ten seconds while letters are keyed without a pause, through the audio client as
// the paddle keys do, with the real window on screen and SDL's dummy driver playing in real time.
//   tests/integration/xvfb-run.sh 1600x1000 build/tools/startup/keying-memory --minutes 10
#include "app/runtime.h"
#include "resident_memory.h"
#include "state/sqlite_storage.h"
#include "ui/screens/livre/livre_model.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(TonikeyPlugin)

namespace {

void runFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption minutesOpt(QStringLiteral("minutes"),
                                        QStringLiteral("How long to key."), QStringLiteral("M"),
                                        QStringLiteral("10"));
    parser.addOption(minutesOpt);
    // What drawing alone costs: the frames the moving tape asks for, with nothing keyed.
    const QCommandLineOption redrawOpt(
        QStringLiteral("redraw-only"),
        QStringLiteral("Key nothing; redraw the window after every frame instead."));
    parser.addOption(redrawOpt);
    parser.process(app);
    bool ok = false;
    const double minutes = parser.value(minutesOpt).toDouble(&ok);
    if (!ok || minutes <= 0 || minutes > 120) {
        std::fprintf(stderr, "keying-memory: --minutes takes a number from 0 to 120\n");
        return 2;
    }

    QTemporaryDir dir;
    {
        auto storage = tonikey::state::SqliteStorage::open(dir.filePath("storage.sqlite3"));
        storage->set("cw.settings.v1", R"({"onboarded":true,"myCall":"PY2XYZ","keyerWpm":20})");
        storage->set("cw.route", R"({"screen":"livre"})");
    }
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    tonikey::app::Runtime runtime(dir.path());
    QQuickWindow *window = runtime.load();
    if (!window) {
        std::fprintf(stderr, "keying-memory: the window did not load\n");
        return 1;
    }
    runtime.show();
    runFor(5000);
    auto *model = window->findChild<tonikey::ui::LivreModel *>();
    if (!model) {
        std::fprintf(stderr, "keying-memory: the free keying screen did not load\n");
        return 1;
    }
    auto &audio = runtime.services().audio();
    audio.start();
    runFor(1000);
    const double idle = residentMiB();
    std::printf("idle: %.1f MiB\n", idle);
    std::fflush(stdout);

    // E, T and A in turn at 20 WPM (a 60 ms unit), each closed by a character gap, and a word
    // space after every fifth letter: about two and a half letters a second.
    const char *const letters[] = {".", "-", ".-"};
    const bool redrawOnly = parser.isSet(redrawOpt);
    if (redrawOnly)
        QObject::connect(window, &QQuickWindow::frameSwapped, window, &QQuickWindow::update,
                         Qt::QueuedConnection);
    int frames = 0;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&frames] { ++frames; });
    window->update();
    QElapsedTimer clock;
    clock.start();
    qint64 nextReport = 10000;
    double peak = idle;
    for (int n = 0; clock.elapsed() < qint64(minutes * 60000); ++n) {
        for (const char *e = letters[n % 3]; !redrawOnly && *e; ++e) {
            audio.paddle(*e, true);
            runFor(20);
            audio.paddle(*e, false);
            runFor(*e == '-' ? 220 : 100);
        }
        runFor(n % 5 == 4 ? 500 : 200);
        if (clock.elapsed() >= nextReport) {
            const double rss = residentMiB();
            peak = std::max(peak, rss);
            std::printf("%4lld s: %.1f MiB (%+.1f), %d entries on the teleprinter\n",
                        clock.elapsed() / 1000, rss, rss - idle, model->entryCount());
            std::fflush(stdout);
            nextReport += 10000;
        }
    }
    const double last = residentMiB();
    std::printf("after %.1f minutes: %.1f MiB, %+.1f MiB above idle (peak %+.1f), %d entries, "
                "%d frames\n",
                minutes, last, last - idle, std::max(peak, last) - idle, model->entryCount(),
                frames);
    return 0;
}
