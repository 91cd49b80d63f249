// What a window costs while nothing happens in it: the CPU time of the whole process (the GUI
// thread, the render thread and the rasteriser's threads alike) and the frames swapped, over a
// span after the window has settled, with the window active, then inactive (another window has
// the focus), then hidden. The same measurement is made of a bare Qt Quick window (--minimal).
//   tools/startup/idle.sh build    (every registered screen beside the bare window)
//   idle-cost --profile mid --route '{"screen":"livre"}' --settle 5 --seconds 10
#include "app/runtime.h"
#include "fixtures/profiles.h"
#include "resident_memory.h"
#include "state/key_value_storage.h"
#include "ui/shell/screen_registry.h"

#include <QCommandLineParser>
#include <QEventLoop>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <tonikey/buildconfig.h>

// Measures the process's CPU time, the window's frame rate and the resident memory in three
// states: active, inactive and hidden. main builds either the full interface or a bare window, and
// from there both take the same path, which makes their figures comparable. Each state is set up,
// left to settle in a running event loop and then measured as the difference between counters read
// before and after a span. Results are printed once all three are done, so printing is not part of
// what is measured.
Q_IMPORT_QML_PLUGIN(TonikeyPlugin)

namespace {

int fail(const QString &message) {
    std::fprintf(stderr, "idle-cost: %s\n", qPrintable(message));
    return 2;
}

// Sums the CPU time of all threads, so it can grow faster than the wall clock.
double processCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// Monotonic, so a change of the system's date during a phase does not distort the span.
double wallSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// Runs the event loop as the application would, without adding wake-ups of its own.
void runFor(double seconds) {
    // A local loop with a single timer: events are handled as usual, and the one added wake-up is
    // the one that ends the wait. The loop is the timer's context, so the timer cannot fire into a
    // loop that is gone.
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
}

// The name is a bare pointer, so it has to outlive the phase; main passes string literals.
struct Phase {
    const char *name;
    double cpuPercent;
    double framesPerSecond;
    double residentMiB; // at the end of the phase
};

// The counter keeps running across phases, so its starting value is remembered here instead of
// being reset.
Phase measure(const char *name, double seconds, const std::atomic<int> &frames) {
    const int frames0 = frames.load();
    const double cpu0 = processCpuSeconds();
    const double wall0 = wallSeconds();
    runFor(seconds);
    // Rates use the time that really passed, which may be longer than the span asked for.
    const double wall = wallSeconds() - wall0;
    // 0.5 s of CPU over 10 s gives 5 %, and several busy threads can exceed 100. Braces evaluate
    // left to right, so the CPU clock is read before the memory lookup and does not include it.
    return {name, 100.0 * (processCpuSeconds() - cpu0) / wall,
            double(frames.load() - frames0) / wall, residentMiB()};
}

} // namespace

int main(int argc, char *argv[]) {
    // Nothing measured reports anywhere: a closed port unless told otherwise.
    if (qEnvironmentVariableIsEmpty("TONIKEY_SERVICE_URL"))
        qputenv("TONIKEY_SERVICE_URL", "http://127.0.0.1:9/api");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Measures the CPU and the frames of an idle window."));
    parser.addHelpOption();
    const QCommandLineOption profileOpt(QStringLiteral("profile"),
                                        QStringLiteral("Learner profile."), QStringLiteral("NAME"),
                                        QStringLiteral("mid"));
    const QCommandLineOption routeOpt(QStringLiteral("route"), QStringLiteral("Route as JSON."),
                                      QStringLiteral("JSON"),
                                      QStringLiteral("{\"screen\":\"trilha\"}"));
    const QCommandLineOption minimalOpt(QStringLiteral("minimal"),
                                        QStringLiteral("Measure a bare Qt Quick window instead."));
    const QCommandLineOption settleOpt(QStringLiteral("settle"),
                                       QStringLiteral("Seconds before each measurement."),
                                       QStringLiteral("S"), QStringLiteral("5"));
    const QCommandLineOption secondsOpt(QStringLiteral("seconds"),
                                        QStringLiteral("Seconds measured in each state."),
                                        QStringLiteral("S"), QStringLiteral("10"));
    const QCommandLineOption listOpt(QStringLiteral("list-screens"),
                                     QStringLiteral("List the screens that are built."));
    const QCommandLineOption surveyOpt(QStringLiteral("survey"),
                                       QStringLiteral("Open the monthly survey over the screen."));
    const QCommandLineOption adminOpt(
        QStringLiteral("admin"), QStringLiteral("Run as the administrator, signed in with the key "
                                                "in TONIKEY_ADMIN_KEY when it is set."));
    parser.addOptions(
        {profileOpt, routeOpt, minimalOpt, settleOpt, secondsOpt, listOpt, surveyOpt, adminOpt});
    parser.process(app);

    // Entries without a component are skipped, so each printed name has a screen behind it.
    if (parser.isSet(listOpt)) {
        for (const auto &screen : tonikey::ui::screenTable()) {
            if (!screen.component.isEmpty())
                std::printf("%s\n", QString(screen.id).toLocal8Bit().constData());
        }
        return 0;
    }
    bool ok = false;
    const double settle = parser.value(settleOpt).toDouble(&ok);
    // Zero is a valid settling time, but not a valid span below, because the rates divide by it.
    if (!ok || settle < 0 || settle > 600)
        return fail(QStringLiteral("--settle takes a number of seconds from 0 to 600"));
    const double seconds = parser.value(secondsOpt).toDouble(&ok);
    if (!ok || seconds <= 0 || seconds > 600)
        return fail(QStringLiteral("--seconds takes a number of seconds from 0 to 600"));

    // These two own what is measured and stay in scope to the end of main; the plain pointer is
    // the common handle for the code after the branch.
    std::unique_ptr<tonikey::app::Runtime> runtime;
    std::unique_ptr<QQuickWindow> bare;
    QQuickWindow *window = nullptr;
    // Profile, route, admin and survey options have no effect on this branch.
    if (parser.isSet(minimalOpt)) {
        bare = std::make_unique<QQuickWindow>();
        bare->setColor(QColor(0x06, 0x08, 0x0C));
        window = bare.get();
    } else {
        const QString profile = parser.value(profileOpt);
        if (!tonikey::fixtures::profileNames().contains(profile))
            return fail(QStringLiteral("unknown profile \"%1\"").arg(profile));
        const QJsonDocument route = QJsonDocument::fromJson(parser.value(routeOpt).toUtf8());
        if (!route.isObject() || !route.object().value(QStringLiteral("screen")).isString())
            return fail(QStringLiteral("--route must be a JSON object with a text \"screen\""));
        auto storage = std::make_unique<tonikey::state::MemoryStorage>();
        tonikey::fixtures::seedProfile(profile, *storage);
        // Follows the seeding, so the requested route wins over one from the profile. Both must
        // precede the move of the storage into the runtime.
        storage->set(QStringLiteral("cw.route"), route.toJson(QJsonDocument::Compact));
        if (parser.isSet(adminOpt))
            tonikey::fixtures::setCallsign(*storage,
                                           QString::fromUtf8(tonikey::build::adminCallsign));
        runtime = std::make_unique<tonikey::app::Runtime>(
            tonikey::state::OpenedStorage{std::move(storage), {}});
        // Placed before load, so the interface comes up with the session already set.
        if (parser.isSet(adminOpt) && !qEnvironmentVariableIsEmpty("TONIKEY_ADMIN_KEY"))
            runtime->online().sessionArea().set(QStringLiteral("cw.admin.key"),
                                                qgetenv("TONIKEY_ADMIN_KEY"));
        if (parser.isSet(surveyOpt))
            runtime->online().survey().openNow();
        QString error;
        window = runtime->load(&error);
        if (!window)
            return fail(error);
    }

    // Atomic because the direct connection below runs the increment on whichever thread emits the
    // signal, which may be the render thread. A queued connection would wake the GUI thread for
    // each frame and add to the very cost being measured.
    std::atomic<int> frames{0};
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window, [&frames] { ++frames; }, Qt::DirectConnection);
    // Both kinds of window get the same size, so the number of pixels does not skew the
    // comparison.
    window->resize(1440, 1000);
    window->show();
    window->requestActivate();

    // Another window takes the focus for the inactive phase, as when the learner switches away.
    QQuickWindow other;
    other.setColor(Qt::black);
    other.setGeometry(0, 0, 120, 80);

    std::vector<Phase> phases;
    // The full settling time is spent once, to let start-up work and opening animations die down.
    runFor(settle);
    phases.push_back(measure("active", seconds, frames));
    other.show();
    other.requestActivate();
    // Changes of state need less time, so the wait is capped: a settle of 5 gives 2 s, a settle of
    // 1 gives 1 s.
    runFor(std::min(settle, 2.0));
    // Read before the phase is measured, because the window is hidden later and would then be
    // inactive for another reason.
    const bool wentInactive = !window->isActive();
    phases.push_back(measure("inactive", seconds, frames));
    // Both windows go, so no frame of the second one adds to the hidden phase.
    other.hide();
    window->hide();
    runFor(std::min(settle, 2.0));
    phases.push_back(measure("hidden", seconds, frames));

    for (const Phase &phase : phases)
        std::printf("%-9s cpu %6.1f %% of a core, %5.1f frames/s, resident %.1f MiB\n", phase.name,
                    phase.cpuPercent, phase.framesPerSecond, phase.residentMiB);
    // Some window systems do not move the focus on request. The figures are printed regardless,
    // and this warning tells that the second row was not taken in the inactive state.
    if (!wentInactive)
        std::fprintf(stderr, "idle-cost: the window stayed active while another had the focus\n");
    return 0;
}
