// While frames are drawn with the pointer at rest inside the window, the window is sent a mouse
// move to where the pointer is, every few seconds: the move empties the list Qt Quick otherwise
// grows by every HoverHandler under the pointer with every frame. On a real X server (Xvfb), so
// that the pointer really is where the test puts it.
#include "app/hover_trim.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace tonikey::app {
namespace {

// The moves the window is sent by the program, not by the window system.
class SentMoves : public QObject {
public:
    QList<QPointF> positions;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::MouseMove && !event->spontaneous())
            positions << static_cast<QMouseEvent *>(event)->position();
        return false;
    }
};

class HoverTrimTest : public testing::Test {
protected:
    void SetUp() override {
        window.resize(300, 200);
        window.setPosition(100, 100);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.installEventFilter(&sent);
    }
    void pointAt(QPoint local) {
        QCursor::setPos(window.screen(), window.mapToGlobal(local));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return QCursor::pos(window.screen()) == window.mapToGlobal(local); }));
    }

    QQuickWindow window;
    SentMoves sent;
    qint64 nowMs = 0;
};

TEST_F(HoverTrimTest, MovesThePointerWhereItIsEveryFewSecondsWhileInside) {
    HoverTrim trim(window, [this] { return nowMs; });
    pointAt({40, 50});
    const struct {
        const char *why;
        qint64 at;
        QPoint pointer; // in the window; outside it when negative
        bool sends;
    } steps[] = {
        {"too soon after the start", HoverTrim::intervalMs - 1, {40, 50}, false},
        {"the interval is over", HoverTrim::intervalMs, {40, 50}, true},
        {"too soon after the last move", HoverTrim::intervalMs + 1000, {40, 50}, false},
        {"the pointer outside the window", 3 * HoverTrim::intervalMs, {-30, 50}, false},
        {"back inside, after another interval", 4 * HoverTrim::intervalMs, {120, 80}, true},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.why);
        pointAt(step.pointer);
        nowMs = step.at;
        sent.positions.clear();
        EXPECT_EQ(trim.afterFrame(), step.sends);
        if (step.sends)
            EXPECT_EQ(sent.positions, QList<QPointF>{QPointF(step.pointer)});
        else
            EXPECT_TRUE(sent.positions.isEmpty());
    }
}

TEST_F(HoverTrimTest, ASwappedFrameLeadsToTheMove) {
    HoverTrim trim(window, [this] { return nowMs; });
    pointAt({60, 70});
    nowMs = HoverTrim::intervalMs;
    window.update();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sent.positions.isEmpty(); }, 5000));
    EXPECT_EQ(sent.positions.value(0), QPointF(60, 70));
}

} // namespace
} // namespace tonikey::app
