#include "app/options.h"
#include "app/quit_signals.h"
#include "app/runtime.h"
#include "host/locations.h"
#include "ui/update/update_state.h"
#include "update/updater.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QtQml/QQmlExtensionPlugin>
#include <chrono>
#include <cstdio>
#include <tonikey/buildconfig.h>

Q_IMPORT_QML_PLUGIN(TonikeyPlugin)

namespace {

void quitAfterFirstFrame(QQuickWindow *window) {
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [] {
            // The moment of the first frame, for tools/startup/measure.sh (which knows when the
            // process was started); teardown is not part of start-up.
            const auto now = std::chrono::system_clock::now().time_since_epoch();
            std::printf("first-frame-ns %lld\n",
                        static_cast<long long>(
                            std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
            std::fflush(stdout);
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        },
        Qt::SingleShotConnection);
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

    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QString::fromUtf8(tonikey::build::productName));
    QGuiApplication::setApplicationVersion(QString::fromUtf8(tonikey::build::version));
    QGuiApplication::setOrganizationDomain(QString::fromUtf8(tonikey::build::bundleId));
    QGuiApplication::setDesktopFileName(QString::fromUtf8(tonikey::build::bundleId));
    tonikey::app::quitOnTerminationSignals();

    QString error;
    const QString dataDir = tonikey::host::dataDirectory(options.dataDir, &error);
    if (dataDir.isEmpty())
        std::fprintf(stderr, "%s; nothing will be kept after this run\n", qPrintable(error));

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
        if (!dataDir.isEmpty() && !runtime.storageWarning().isEmpty())
            std::fprintf(stderr, "%s\n", qPrintable(runtime.storageWarning()));

        QQuickWindow *window = runtime.load(&error);
        if (!window) {
            std::fprintf(stderr, "Tonikey cannot run: %s\n", qPrintable(error));
            return 1;
        }
        updateState.watch(window);
        if (options.exitAfterFirstFrame)
            quitAfterFirstFrame(window);
        if (const auto failure = runtime.show())
            std::fprintf(stderr, "%s\n", qPrintable(*failure));
        if (!options.exitAfterFirstFrame)
            runtime.startOnlineServices();

        status = QGuiApplication::exec();
    }
    // After an update: the new program starts once this run has let go of everything.
    tonikey::update::startPendingRestart();
    return status;
}
