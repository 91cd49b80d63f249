#pragma once

// Render tests say which graphics API they check (TONIKEY_GRAPHICS_API=opengl or software). The
// shared test main asks Qt Quick for it, and a window that renders through another API fails the
// test rather than skipping it, so a machine without working OpenGL cannot pass them unchecked.

#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>
#include <optional>

namespace tonikey::test {

// None when the variable is unset; an unknown value is a setup error and returns Unknown.
inline std::optional<QSGRendererInterface::GraphicsApi> askedGraphicsApi() {
    if (!qEnvironmentVariableIsSet("TONIKEY_GRAPHICS_API"))
        return std::nullopt;
    const QByteArray name = qgetenv("TONIKEY_GRAPHICS_API");
    if (name == "opengl")
        return QSGRendererInterface::OpenGL;
    if (name == "software")
        return QSGRendererInterface::Software;
    return QSGRendererInterface::Unknown;
}

inline const char *graphicsApiName(QSGRendererInterface::GraphicsApi api) {
    switch (api) {
    case QSGRendererInterface::OpenGL:
        return "opengl";
    case QSGRendererInterface::Software:
        return "software";
    case QSGRendererInterface::Unknown:
        return "unknown";
    default:
        return "another API";
    }
}

// Asks the next frame and waits until it has been swapped to the window.
inline bool waitForFrameSwapped(QQuickWindow &window, int timeoutMs = 5000) {
    bool swapped = false;
    const auto connection = QObject::connect(&window, &QQuickWindow::frameSwapped, &window,
                                             [&swapped] { swapped = true; });
    window.update();
    const bool ok = QTest::qWaitFor([&] { return swapped; }, timeoutMs);
    QObject::disconnect(connection);
    return ok;
}

} // namespace tonikey::test
