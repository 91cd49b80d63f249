#include "app/render_loop.h"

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

QByteArray chooseRenderLoop() {
    if (qEnvironmentVariableIsSet("QSG_RENDER_LOOP") ||
        QQuickWindow::graphicsApi() != QSGRendererInterface::OpenGL)
        return {};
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
    if (isSoftwareRenderer(renderer))
        qputenv("QSG_RENDER_LOOP", "basic");
    return renderer;
}

} // namespace tonikey::app
