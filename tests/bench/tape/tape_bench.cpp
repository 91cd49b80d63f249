// One Tape frame at 1440 × 170 px with a full 15-second history of keying (a character about
// every 900 ms at 20 PPM), seven seconds shown as on the free keying screen, time moving on every
// frame. Reported per frame; a display frame at 60 Hz leaves 16.7 ms for everything.
//
// paintedFrame: the software drawing into an image at the device pixel ratio.
// sceneFrame: the Tape item in a Qt Quick scene rendered through OpenGL into a texture of the
// ratio's size (run under Xvfb with Mesa); `sync` is the item's share on the GUI thread (layout
// and node updates), `render` the scene graph's drawing, both in ms per frame. With tape:0 the
// same frame without the Tape, the floor of what the renderer costs for that target.
#include "audio/tone_timeline.h"
#include "support/tape_history.h"
#include "ui/fonts.h"
#include "ui/tape/tape_canvas.h"
#include "ui/tape/tape_layout.h"
#include "ui/tape/tape_painter.h"

#include <QGuiApplication>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPainter>
#include <QQuickGraphicsDevice>
#include <QQuickItem>
#include <QQuickRenderControl>
#include <QQuickRenderTarget>
#include <QQuickWindow>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

using tonikey::audio::ToneTimeline;
constexpr double startMs = 1e7;
const QSizeF tapeSize(1440, 170);

void ensureApp() {
    static int argc = 1;
    static char name[] = "tape_bench";
    static char *argv[] = {name, nullptr};
    // Never destroyed: at exit the font cache it would clear is already gone.
    static auto *app = new QGuiApplication(argc, argv);
    (void)app;
    static const bool fonts = (tonikey::ui::registerFonts(), true);
    (void)fonts;
}

void countHistory(benchmark::State &state, const ToneTimeline &timeline) {
    state.counters["bars"] = static_cast<double>(timeline.tones().size());
    state.counters["letters"] = static_cast<double>(timeline.labels().size());
}

void paintedFrame(benchmark::State &state) {
    ensureApp();
    const qreal dpr = static_cast<qreal>(state.range(0));
    ToneTimeline timeline;
    tonikey::ui::test::keyFullHistory(timeline, startMs);
    QImage target((tapeSize * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(dpr);
    tonikey::ui::TapePainter painter;
    double t = startMs;
    for (auto _ : state) {
        target.fill(Qt::transparent);
        QPainter p(&target);
        const auto layout =
            tonikey::ui::layoutTape({tapeSize, t, 7, 20}, timeline.tones(), timeline.labels());
        painter.paint(p, layout, tapeSize, dpr);
        benchmark::DoNotOptimize(target.constBits());
        t += 0.1;
    }
    countHistory(state, timeline);
}

void sceneFrame(benchmark::State &state) {
    ensureApp();
    const qreal dpr = static_cast<qreal>(state.range(0));
    const QSize pixels = (tapeSize * dpr).toSize();

    QOpenGLContext context;
    QOffscreenSurface surface;
    if (!context.create()) {
        state.SkipWithError("no OpenGL context (run under Xvfb with Mesa)");
        return;
    }
    surface.setFormat(context.format());
    surface.create();
    context.makeCurrent(&surface);
    QOpenGLFunctions *gl = context.functions();
    GLuint texture = 0;
    gl->glGenTextures(1, &texture);
    gl->glBindTexture(GL_TEXTURE_2D, texture);
    gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pixels.width(), pixels.height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);

    QQuickRenderControl control;
    QQuickWindow window(&control);
    window.setGraphicsDevice(QQuickGraphicsDevice::fromOpenGLContext(&context));
    if (!control.initialize()) {
        state.SkipWithError("the scene graph could not start on OpenGL");
        return;
    }
    QQuickRenderTarget target = QQuickRenderTarget::fromOpenGLTexture(texture, pixels);
    target.setDevicePixelRatio(dpr);
    window.setRenderTarget(target);
    window.setGeometry(0, 0, static_cast<int>(tapeSize.width()),
                       static_cast<int>(tapeSize.height()));
    window.setColor(QColor(6, 8, 12));

    ToneTimeline timeline;
    tonikey::ui::test::keyFullHistory(timeline, startMs);
    double t = startMs;
    tonikey::ui::TapeCanvas tape(window.contentItem());
    tape.setSize(tapeSize);
    tape.setSeconds(7);
    tape.setKeyerWpm(20);
    tape.setTimeline(&timeline);
    tape.setClock([&t] { return t; });
    // Without the tape: what the scene graph costs for an empty frame of this size.
    tape.setVisible(state.range(1) != 0);

    using clock = std::chrono::steady_clock;
    double syncMs = 0;
    double renderMs = 0;
    const auto frame = [&] {
        tape.update();
        control.polishItems();
        control.beginFrame();
        const auto a = clock::now();
        control.sync();
        const auto b = clock::now();
        control.render();
        control.endFrame();
        gl->glFinish();
        const auto c = clock::now();
        syncMs += std::chrono::duration<double, std::milli>(b - a).count();
        renderMs += std::chrono::duration<double, std::milli>(c - b).count();
        t += 0.1;
    };
    frame(); // textures and sprites are made once
    syncMs = renderMs = 0;
    for (auto _ : state)
        frame();
    const auto perFrame = benchmark::Counter::kAvgIterations;
    state.counters["sync"] = benchmark::Counter(syncMs, perFrame);
    state.counters["render"] = benchmark::Counter(renderMs, perFrame);
    state.counters["dpr"] = window.effectiveDevicePixelRatio();
    countHistory(state, timeline);
    gl->glDeleteTextures(1, &texture);
}

} // namespace

BENCHMARK(paintedFrame)->Arg(1)->Arg(2)->ArgName("dpr")->Unit(benchmark::kMillisecond);
BENCHMARK(sceneFrame)
    ->ArgsProduct({{1, 2}, {1, 0}})
    ->ArgNames({"dpr", "tape"})
    ->Unit(benchmark::kMillisecond);
