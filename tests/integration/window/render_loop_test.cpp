// The render loop the windows get: the basic one (frames drawn on the interface thread) when
// OpenGL rasterises on the CPU, as Mesa does under Xvfb, and whatever the user set otherwise.
#include "app/graphics_warmup.h"
#include "app/render_loop.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

using tonikey::app::chooseRenderLoop;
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

// Run once with QSG_RENDER_LOOP unset and once with it set: the loop is chosen once per process.
TEST(RenderLoop, TheWindowDrawsOnTheThreadTheChoiceGives) {
    const bool userChose = qEnvironmentVariableIsSet("QSG_RENDER_LOOP");
    const QByteArray asked = qgetenv("QSG_RENDER_LOOP");
    const QByteArray renderer = chooseRenderLoop();
    if (userChose) {
        EXPECT_TRUE(renderer.isEmpty()) << "probed although the loop was set: " << renderer.data();
        EXPECT_EQ(qgetenv("QSG_RENDER_LOOP"), asked);
    } else {
        // Xvfb has no GPU: Mesa draws on the CPU.
        EXPECT_TRUE(isSoftwareRenderer(renderer)) << renderer.data();
        EXPECT_EQ(qgetenv("QSG_RENDER_LOOP"), QByteArray("basic"));
    }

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
    const bool basic = !userChose || asked == "basic";
    EXPECT_EQ(renderThread.load() == QCoreApplication::instance()->thread(), basic);
}

// What the start-up learns of the renderer without a context of its own is what a context says.
TEST(GraphicsWarmUp, KnowsTheRendererAContextWouldName) {
    tonikey::app::GraphicsWarmUp warmUp;
    // Xvfb offers no direct rendering: known without waiting for the driver.
    EXPECT_EQ(warmUp.drawsOnCpu(), std::optional<bool>(true));
    const std::optional<QByteArray> renderer = warmUp.renderer();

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
