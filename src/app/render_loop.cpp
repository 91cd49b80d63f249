#include "app/render_loop.h"

#include "app/graphics_warmup.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <array>
#include <optional>

namespace tonikey::app {

bool isSoftwareRenderer(const QByteArray &glRenderer) {
    static constexpr std::array names{"llvmpipe", "softpipe",    "Software Rasterizer",
                                      "SWR",      "GDI Generic", "Apple Software Renderer"};
    for (const char *name : names) {
        if (glRenderer.contains(name))
            return true;
    }
    return false;
}

namespace {

QByteArray probeRenderer() {
    // A context of its own on an offscreen surface: about what the platform's own threading
    // check costs, and the driver it loads stays loaded for the window.
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    if (!context.create() || !context.makeCurrent(&surface))
        return {};
    const auto *text =
        reinterpret_cast<const char *>(context.functions()->glGetString(GL_RENDERER));
    QByteArray renderer(text ? text : "");
    context.doneCurrent();
    return renderer;
}

} // namespace

bool rendererLeftToApp() {
    // Not QQuickWindow::graphicsApi(): asking it settles the scene graph's choice, and a later
    // request for the software renderer would be ignored.
    return QQuickWindow::sceneGraphBackend().isEmpty() &&
           !qEnvironmentVariableIsSet("QT_QUICK_BACKEND") &&
           !qEnvironmentVariableIsSet("QSG_RHI_BACKEND");
}

bool softwareRendererAsked() {
    const QString software = QStringLiteral("software");
    return QQuickWindow::sceneGraphBackend() == software ||
           qEnvironmentVariable("QT_QUICK_BACKEND") == software;
}

QByteArray chooseRenderer(GraphicsWarmUp *warmUp) {
    const bool apiLeft = rendererLeftToApp();
    const bool loopLeft = !qEnvironmentVariableIsSet("QSG_RENDER_LOOP");
    // Nothing to choose when the software renderer was asked for, or when both the renderer and
    // the loop were, or a renderer other than OpenGL.
    if (softwareRendererAsked() ||
        (!apiLeft && (!loopLeft || QQuickWindow::graphicsApi() != QSGRendererInterface::OpenGL))) {
        // The platform may make a context of its own at the first window: not while the warm-up
        // sets OpenGL up on the same display.
        if (warmUp)
            warmUp->finish();
        return {};
    }
    std::optional<bool> drawsOnCpu =
        warmUp ? warmUp->drawsOnCpu()
               : (displayWithoutDirectRendering().value_or(false) ? std::optional<bool>(true)
                                                                  : std::nullopt);
    const QByteArray renderer = drawsOnCpu ? QByteArray() : probeRenderer();
    if (!drawsOnCpu)
        drawsOnCpu = isSoftwareRenderer(renderer);
    if (*drawsOnCpu && apiLeft) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    } else if (*drawsOnCpu && loopLeft) {
        qputenv("QSG_RENDER_LOOP", "basic");
        // The X11 platform makes a throwaway context at the first window to see whether its
        // driver may draw on a thread of its own: a question for choosing the loop, which is
        // chosen. (Without this it would also meet the warm-up on the display.)
        if (!qEnvironmentVariableIsSet("QT_OPENGL_NO_SANITY_CHECK"))
            qputenv("QT_OPENGL_NO_SANITY_CHECK", "1");
    }
    // Otherwise the warm-up has finished: its answer was waited for.
    return renderer;
}

} // namespace tonikey::app
