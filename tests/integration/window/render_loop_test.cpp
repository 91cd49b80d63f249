// How the windows draw where OpenGL would rasterise on the CPU, as Mesa does under Xvfb: with Qt
// Quick's software renderer and no OpenGL driver loaded; when the user asks for OpenGL there,
// with the basic render loop (frames drawn on the interface thread); and as the user set
// otherwise.
#include "app/graphics_warmup.h"
#include "app/render_loop.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

using tonikey::app::chooseRenderer;
using tonikey::app::isSoftwareRenderer;

TEST(RenderLoop, SoftwareRenderersAreKnownByTheirNames) {
    const struct {
        const char *renderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"zink (llvmpipe (LLVM 15.0.6, 256 bits))", true},
        {"Software Rasterizer", true},
        {"GDI Generic", true},
        {"Apple Software Renderer", true},
        // Hardware drivers that name LLVM or Mesa are not software ones.
        {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"virgl (ANGLE (Apple, Apple M1, OpenGL 4.1))", false},
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isSoftwareRenderer(c.renderer), c.software) << c.renderer;
}

namespace {

// Whether a Mesa OpenGL driver (or the compiler llvmpipe brings) is mapped into this process.
bool openGlDriverLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = maps.readAll();
    return text.contains("_dri.so") || text.contains("libLLVM") || text.contains("libgallium");
}

bool openGlAsked() {
    return qgetenv("QSG_RHI_BACKEND") == "opengl";
}

} // namespace

// Run with nothing set, with QSG_RENDER_LOOP set, with OpenGL asked for through QSG_RHI_BACKEND
// and with the software renderer asked for: the choice is made once per process.
TEST(Renderer, TheWindowDrawsAsTheChoiceGives) {
    const bool loopAsked = qEnvironmentVariableIsSet("QSG_RENDER_LOOP");
    const QByteArray asked = qgetenv("QSG_RENDER_LOOP");
    const QByteArray renderer = chooseRenderer();
    // Xvfb offers no direct rendering: that is known from the server, with no context made.
    EXPECT_TRUE(renderer.isEmpty()) << "probed: " << renderer.data();
    const auto api = openGlAsked() ? QSGRendererInterface::OpenGL : QSGRendererInterface::Software;
    if (openGlAsked() && !loopAsked)
        EXPECT_EQ(qgetenv("QSG_RENDER_LOOP"), QByteArray("basic"));
    else
        EXPECT_EQ(qgetenv("QSG_RENDER_LOOP"), asked);

    QQuickWindow window;
    std::atomic<QThread *> renderThread{nullptr};
    QObject::connect(
        &window, &QQuickWindow::beforeRendering, &window,
        [&renderThread] { renderThread = QThread::currentThread(); }, Qt::DirectConnection);
    window.resize(64, 64);
    window.show();
    QDeadlineTimer deadline(10000);
    while (!renderThread && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_NE(renderThread.load(), nullptr) << "no frame was rendered";
    EXPECT_EQ(window.rendererInterface()->graphicsApi(), api);
    const bool basic = !loopAsked || asked == "basic";
    EXPECT_EQ(renderThread.load() == QCoreApplication::instance()->thread(), basic);
    // The software renderer's window never opened the driver.
    EXPECT_EQ(openGlDriverLoaded(), openGlAsked());
}

// What the start-up learns of the renderer without a context of its own is what a context says;
// where the windows will not draw through OpenGL it loads no driver to learn it.
TEST(GraphicsWarmUp, KnowsTheRendererAContextWouldName) {
    tonikey::app::GraphicsWarmUp warmUp;
    // Xvfb offers no direct rendering: known without waiting for the driver.
    EXPECT_EQ(warmUp.drawsOnCpu(), std::optional<bool>(true));
    const std::optional<QByteArray> renderer = warmUp.renderer();
    if (!openGlAsked()) {
        EXPECT_EQ(renderer, std::nullopt);
        EXPECT_FALSE(openGlDriverLoaded());
        return;
    }

    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    ASSERT_TRUE(context.create() && context.makeCurrent(&surface));
    const auto *named =
        reinterpret_cast<const char *>(context.functions()->glGetString(GL_RENDERER));
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(renderer, std::optional<QByteArray>(QByteArray(named)));
    context.doneCurrent();
}
