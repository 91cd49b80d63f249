// Frame pacing of the real interface: the interval between swapped frames over a few seconds
// after the first one, for a learner profile (the new learner's welcome runs the Morse rain).
//   xvfb-run -a -s "-screen 0 1920x1200x24" frame-pacing --profile new --seconds 5
#include "app/runtime.h"
#include "fixtures/profiles.h"
#include "state/key_value_storage.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numeric>
#include <vector>

// Loads the interface for a seeded profile, notes the time of each swapped frame and prints
// statistics of the gaps between them. The first swap starts the recording timer, so loading is
// left out of the figures, and later swaps each add one interval until that timer ends the event
// loop. The statistics are computed after the loop, when the list is complete.
Q_IMPORT_QML_PLUGIN(TonikeyPlugin)

namespace {

// Nearest-rank percentile on a sorted copy, so the caller's list keeps its order. With five
// values, p 50 gives ceil(2.5) = 3, the third smallest, and p 99 gives ceil(4.95) = 5, the
// largest. The clamp keeps p 0 from reaching index -1. The list must not be empty, which main
// checks first.
double percentile(std::vector<double> sorted, double p) {
    std::sort(sorted.begin(), sorted.end());
    const auto rank = std::size_t(std::ceil(p / 100.0 * double(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

} // namespace

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption profileOpt(QStringLiteral("profile"),
                                        QStringLiteral("Learner profile."), QStringLiteral("NAME"),
                                        QStringLiteral("new"));
    const QCommandLineOption secondsOpt(QStringLiteral("seconds"),
                                        QStringLiteral("How long to record."), QStringLiteral("S"),
                                        QStringLiteral("5"));
    parser.addOptions({profileOpt, secondsOpt});
    parser.process(app);
    const QString profile = parser.value(profileOpt);
    if (!tonikey::fixtures::profileNames().contains(profile)) {
        std::fprintf(stderr, "frame-pacing: unknown profile \"%s\"\n", qPrintable(profile));
        return 2;
    }
    bool secondsOk = false;
    const double seconds = parser.value(secondsOpt).toDouble(&secondsOk);
    // The flag catches text that is no number. Zero is refused and 600 accepted.
    if (!secondsOk || seconds <= 0 || seconds > 600) {
        std::fprintf(stderr, "frame-pacing: --seconds takes a number from 0 to 600\n");
        return 2;
    }

    auto storage = std::make_unique<tonikey::state::MemoryStorage>();
    tonikey::fixtures::seedProfile(profile, *storage);
    tonikey::app::Runtime runtime(tonikey::state::OpenedStorage{std::move(storage), {}});
    QQuickWindow *window = runtime.load();
    if (!window) {
        std::fprintf(stderr, "frame-pacing: the main window could not be created\n");
        return 1;
    }

    QElapsedTimer clock;
    std::vector<double> intervals;
    // Minus one means no frame has been seen yet; elapsed times start at 0, so it cannot be
    // mistaken for one.
    qint64 last = -1;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        // Swaps come from the render thread; the queued call stamps them on the GUI thread, as
        // the learner's animations are driven from there.
        const qint64 now = clock.nsecsElapsed();
        // The first swap has no predecessor and starts the countdown instead. Nanoseconds become
        // milliseconds: a gap of 16,700,000 is stored as 16.7.
        if (last >= 0)
            intervals.push_back(double(now - last) / 1e6);
        else
            QTimer::singleShot(int(seconds * 1000), &app, &QCoreApplication::quit);
        last = now;
    });
    // Started before the window is shown, so the clock is valid at the first swap.
    clock.start();
    window->resize(1440, 1000);
    window->show();
    QGuiApplication::exec();

    // The mean divides by the count and the percentile needs a value, so an empty list must stop
    // here.
    if (intervals.empty()) {
        std::fprintf(stderr, "frame-pacing: fewer than two frames were shown\n");
        return 1;
    }
    const double mean =
        std::accumulate(intervals.begin(), intervals.end(), 0.0) / double(intervals.size());
    // One is added because n intervals lie between n + 1 frames. The printed span is the one
    // requested.
    std::printf("%s: %zu frames in %.1f s, interval mean %.2f ms, median %.2f ms, 99th "
                "percentile %.2f ms, max %.2f ms\n",
                qPrintable(profile), intervals.size() + 1, seconds, mean, percentile(intervals, 50),
                percentile(intervals, 99), *std::max_element(intervals.begin(), intervals.end()));
    return 0;
}
