#include "app/render_loop.h"

#include "app/graphics_warmup.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <array>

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

QByteArray chooseRenderLoop(GraphicsWarmUp *warmUp) {
    if (qEnvironmentVariableIsSet("QSG_RENDER_LOOP") ||
        QQuickWindow::graphicsApi() != QSGRendererInterface::OpenGL) {
        // The platform may make a context of its own at the first window: not while the warm-up
        // sets OpenGL up on the same display.
        if (warmUp)
            warmUp->finish();
        return {};
    }
    const std::optional<bool> drawsOnCpu = warmUp ? warmUp->drawsOnCpu() : std::nullopt;
    const QByteArray renderer = drawsOnCpu ? QByteArray() : probeRenderer();
    if (drawsOnCpu ? *drawsOnCpu : isSoftwareRenderer(renderer)) {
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
