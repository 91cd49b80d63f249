// GoogleTest with a Qt application for view-model and QML tests: timers, queued signals and the
// audio client's notifier need an event loop, and QML needs a GUI application.
#include "support/graphics_api.h"

#include <QGuiApplication>
#include <cstdio>
#include <gtest/gtest.h>

int main(int argc, char **argv) {
    testing::InitGoogleTest(&argc, argv);
    // Test discovery runs the binary without the test environment.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (const auto api = tonikey::test::askedGraphicsApi()) {
        if (*api == QSGRendererInterface::Unknown) {
            std::fprintf(stderr, "TONIKEY_GRAPHICS_API must be opengl or software\n");
            return 2;
        }
        QQuickWindow::setGraphicsApi(*api);
    }
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
