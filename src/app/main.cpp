#include "app/graphics_warmup.h"
#include "app/options.h"
#include "app/quit_signals.h"
#include "app/runtime.h"
#include "app/single_instance.h"
#include "host/locations.h"
#include "ui/update/update_state.h"
#include "update/updater.h"

#include <QDir>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>
#include <tonikey/buildconfig.h>
#include <utility>

#if defined(TONIKEY_HAS_DBUS)
#include <QDBusConnection>
#endif

Q_IMPORT_QML_PLUGIN(TonikeyPlugin)

namespace {

void quitAfterFirstFrame(QQuickWindow *window) {
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [] {
            // The moment of the first frame, for tools/startup/measure.sh (which knows when the
            // process was started), stamped on the render thread as the swap returns: a queued
            // call would wait for whatever the GUI thread does next. Teardown is not counted.
            const auto now = std::chrono::system_clock::now().time_since_epoch();
            std::printf("first-frame-ns %lld\n",
                        static_cast<long long>(
                            std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
            std::fflush(stdout);
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        },
        static_cast<Qt::ConnectionType>(Qt::DirectConnection | Qt::SingleShotConnection));
}

// Runs `work` once, after the window's first frame is on the screen (queued behind it, so that
// the frame is not held up), or after a while if the window draws none (started minimized).
void afterFirstFrame(QQuickWindow *window, std::function<void()> work) {
    auto pending = std::make_shared<std::function<void()>>(std::move(work));
    const auto run = [pending] {
        if (auto now = std::exchange(*pending, nullptr))
            now();
    };
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window, run,
        static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    QTimer::singleShot(2000, window, run);
}

} // namespace

int main(int argc, char *argv[]) {
    // Options first: --help and --version must work without a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const auto parsed = tonikey::app::parseOptions(arguments);
    if (!parsed.options) {
        std::fputs(parsed.output.toLocal8Bit().constData(), parsed.exitCode ? stderr : stdout);
        return parsed.exitCode;
    }
    const tonikey::app::Options options = *parsed.options;

    // Named before the application is made: the data folder's path comes from the name.
    QGuiApplication::setApplicationName(QString::fromUtf8(tonikey::build::productName));
    QGuiApplication::setApplicationVersion(QString::fromUtf8(tonikey::build::version));
    QGuiApplication::setOrganizationDomain(QString::fromUtf8(tonikey::build::bundleId));
    QGuiApplication::setDesktopFileName(QString::fromUtf8(tonikey::build::bundleId));

    QString error;
    QString dataDir = tonikey::host::dataDirectory(options.dataDir, &error);
    if (dataDir.isEmpty()) {
        // A folder named on the command line that cannot hold the data is a mistake to fix
        // before anything starts; the default folder failing is shown in the window instead.
        if (!options.dataDir.isEmpty()) {
            std::fprintf(stderr, "tonikey: --data-dir: %s\n", qPrintable(error));
            return 2;
        }
        dataDir = tonikey::host::defaultDataDirectory();
    }

    // The folder's lock is taken while the application connects to the display: the lock file is
    // flushed to the disk, which a busy disk makes the slowest step of a start.
    auto instance = std::make_unique<tonikey::app::SingleInstance>(dataDir);
    auto started = tonikey::app::SingleInstance::Start::NoAnswer;
    std::thread locking([&instance, &started] { started = instance->start(); });

    QGuiApplication app(argc, argv);
    tonikey::app::quitOnTerminationSignals();
    tonikey::app::GraphicsWarmUp warmUp;
#if defined(TONIKEY_HAS_DBUS)
    // Accessibility asks for the session bus when the first item is laid out, and waits for the
    // connection (without a bus, for the failed try to start one). Asked here first, beside the
    // start-up; the answer is kept for it.
    std::jthread sessionBus([] { QDBusConnection::sessionBus(); });
#endif

    locking.join();
    switch (started) {
    case tonikey::app::SingleInstance::Start::HandedOver:
        std::printf("Tonikey is already running on %s; its window was brought to the front.\n",
                    qPrintable(QDir::toNativeSeparators(dataDir)));
        return 0;
    case tonikey::app::SingleInstance::Start::NoAnswer:
        std::fprintf(stderr,
                     "tonikey: another run holds %s and does not answer; not starting a second "
                     "one on the same data\n",
                     qPrintable(QDir::toNativeSeparators(dataDir)));
        return 1;
    case tonikey::app::SingleInstance::Start::First:
    case tonikey::app::SingleInstance::Start::Unlocked:
        break;
    }

    // The service address goes to the clients through the environment, as tests point them.
    if (!options.serviceUrl.isEmpty())
        qputenv("TONIKEY_SERVICE_URL", options.serviceUrl.toUtf8());
    int status = 0;
    {
        // Made before the views and closed after them: the notice and the card read it to the end.
        tonikey::update::UpdaterConfig updates;
        for (const char *endpoint : tonikey::build::updateEndpoints)
            updates.endpoints << QString::fromUtf8(endpoint);
        updates.publicKey = tonikey::build::updatePublicKey;
        updates.runningVersion = QString::fromUtf8(tonikey::build::version);
        updates.layout =
            tonikey::update::InstallLayout::ofProgram(QCoreApplication::applicationFilePath());
        tonikey::update::Updater updater(updates);
        tonikey::ui::UpdateState updateState(&updater);
        tonikey::ui::UpdateState::provide(&updateState);

        tonikey::app::Runtime runtime(dataDir);
        if (!runtime.storageWarning().isEmpty())
            std::fprintf(stderr, "%s\n", qPrintable(runtime.storageWarning()));

        QQuickWindow *window = runtime.load(&error, &warmUp);
        if (!window) {
            std::fprintf(stderr, "Tonikey cannot run: %s\n", qPrintable(error));
            return 1;
        }
        instance->setWindow(window);
        if (options.exitAfterFirstFrame)
            quitAfterFirstFrame(window);
        afterFirstFrame(window, [&updateState, &runtime, &instance, window] {
            // The check that the window's appearance starts sets up the network and TLS.
            updateState.watch(window);
            updateState.onFocusOrVisibility(window->isVisible() &&
                                            window->visibility() != QWindow::Minimized);
            // Usage reports, the ranking and the survey start with the window that shows them;
            // their requests and the survey's once-a-month write are not for its first frame.
            runtime.startOnlineServices();
            // A start on this folder meanwhile waits for the answer; it asks again until then.
            instance->acceptHandOvers();
        });
        warmUp.finish();
        if (const auto failure = runtime.show())
            std::fprintf(stderr, "%s\n", qPrintable(*failure));

        status = QGuiApplication::exec();
    }
    // The data folder is free before the updated program starts, or it would hand over to this
    // run on its way out.
    instance.reset();
    // After an update: the new program starts once this run has let go of everything.
    tonikey::update::startPendingRestart();
    return status;
}
