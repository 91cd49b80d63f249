// A bare Qt Quick window of the app's size and colour that quits after its first frame.
#include <QGuiApplication>
#include <QQuickWindow>
#include <chrono>
#include <cstdio>

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    QQuickWindow window;
    window.setColor(QColor(0x06, 0x08, 0x0C));
    window.resize(1440, 1000);
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &app,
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
    window.show();
    return QGuiApplication::exec();
}
