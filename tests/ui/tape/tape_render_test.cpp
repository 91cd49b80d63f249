// The Tape on screen draws what the software painter draws from the same layout: every bar in its
// colour, glow and length, every letter at its height and brightness, the baseline, the now line
// and the frame, frame after frame as time runs and the keyer speed changes. Run at the device
// pixel ratio of QT_SCALE_FACTOR; with TONIKEY_SHOT_DIR set, the renders are also written there.
#include "support/graphics_api.h"
#include "support/keying_rig.h"
#include "support/tape_history.h"
#include "ui/engine.h"
#include "ui/fonts.h"
#include "ui/tape/tape_canvas.h"
#include "ui/tape/tape_layout.h"
#include "ui/tape/tape_painter.h"
#include "ui/tape/tape_sprites.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

Q_IMPORT_QML_PLUGIN(TonikeyPlugin)

namespace tonikey::ui {
namespace {

const QColor windowColor(6, 8, 12);
const QPoint tapeAt(40, 30);
constexpr double startMs = 1e7;

struct Difference {
    int strong = 0; // pixels off by more than a faint glow's rounding
    double mean = 0;
};

int channelDifference(QRgb p, QRgb q) {
    return std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                     std::abs(qBlue(p) - qBlue(q))});
}

// Compares `shot` (the window) with `expected` (the tape alone) where the tape lies, leaving out
// the caption, which is text drawn by its own item. An edge may land up to a device pixel away
// (renderers round image positions differently), so each pixel is held against the nearest
// match around it; a missing, misplaced or miscoloured bar or letter still differs inside.
Difference compare(const QImage &shot, const QImage &expected, qreal dpr) {
    const QImage a = shot.convertToFormat(QImage::Format_RGB32);
    const QImage b = expected.convertToFormat(QImage::Format_RGB32);
    const QRect caption(0, 0, qRound(260 * dpr), qRound(34 * dpr));
    const QPoint offset = tapeAt * dpr;
    Difference d;
    long long sum = 0;
    long long count = 0;
    for (int y = 0; y < b.height(); ++y) {
        for (int x = 0; x < b.width(); ++x) {
            if (caption.contains(x, y) || !a.rect().contains(QPoint(x, y) + offset))
                continue;
            const QRgb p = a.pixel(QPoint(x, y) + offset);
            const int direct = channelDifference(p, b.pixel(x, y));
            int nearest = direct;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (b.rect().contains(x + dx, y + dy))
                        nearest = std::min(nearest, channelDifference(p, b.pixel(x + dx, y + dy)));
            sum += direct;
            ++count;
            if (nearest > 40)
                ++d.strong;
        }
    }
    d.mean = count ? static_cast<double>(sum) / static_cast<double>(count) : 0;
    return d;
}

// Window pixels outside the tape's rounded box, within `band` px around it, that are not the
// window's colour. A pixel's width along the box's edge is left out, where its border is smoothed;
// the corners are checked only where the renderer cuts to the rounded shape (the software
// renderer clips to the box's rectangle).
int strayPixels(const QImage &shot, QSizeF size, qreal dpr, bool corners, double band) {
    const QImage a = shot.convertToFormat(QImage::Format_RGB32);
    const double r = tapeCornerRadius;
    int stray = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QPointF p = QPointF(x + 0.5, y + 0.5) / dpr - QPointF(tapeAt);
            const double dx = std::max({-p.x(), p.x() - size.width(), 0.0});
            const double dy = std::max({-p.y(), p.y() - size.height(), 0.0});
            if (dx > band || dy > band)
                continue;
            double outside = std::hypot(dx, dy);
            if (outside == 0 && corners) {
                const double cx = std::clamp(p.x(), r, size.width() - r);
                const double cy = std::clamp(p.y(), r, size.height() - r);
                outside = std::hypot(p.x() - cx, p.y() - cy) - r;
            }
            if (outside > 1 && channelDifference(a.pixel(x, y), windowColor.rgb()) > 8)
                ++stray;
        }
    }
    return stray;
}

class TapeRender : public testing::Test {
protected:
    void SetUp() override {
        static const bool fonts = (registerFonts(), true);
        (void)fonts;
        KeyingServices::provide(rig.services.get());
        prepareEngine(engine);
        window.setColor(windowColor);
    }
    void TearDown() override {
        item.reset();
        KeyingServices::provide(nullptr);
    }

    void show(QSize windowSize, double tapeWidth) {
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Tonikey/tape/Tape.qml")));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        window.resize(windowSize);
        item.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties(
            {{QStringLiteral("seconds"), 7},
             {QStringLiteral("tapeHeight"), 170},
             {QStringLiteral("label"), QStringLiteral("Fita ao vivo")}})));
        ASSERT_TRUE(item);
        item->setParentItem(window.contentItem());
        item->setPosition(tapeAt);
        item->setWidth(tapeWidth);
        canvas = item->findChild<TapeCanvas *>();
        ASSERT_TRUE(canvas);
        canvas->setClock([this] { return now; });
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const auto asked = tonikey::test::askedGraphicsApi();
        ASSERT_TRUE(asked) << "TONIKEY_GRAPHICS_API says which renderer this run checks";
        const auto api = window.rendererInterface()->graphicsApi();
        ASSERT_EQ(api, *asked) << "asked for " << tonikey::test::graphicsApiName(*asked)
                               << ", the window renders with "
                               << tonikey::test::graphicsApiName(api);
    }

    // The window as it shows after the next frames, and the painter's picture of the same moment.
    std::pair<QImage, QImage> frame(const QString &name) {
        canvas->update();
        EXPECT_TRUE(tonikey::test::waitForFrameSwapped(window));
        QImage shot = window.grabWindow();
        const qreal dpr = window.effectiveDevicePixelRatio();
        const QSizeF size(canvas->width(), canvas->height());
        QImage expected((size * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
        expected.setDevicePixelRatio(dpr);
        expected.fill(windowColor);
        {
            QPainter p(&expected);
            painter.paint(p,
                          layoutTape({size, now, 7, rig.services->keyerWpm()}, rig.timeline.tones(),
                                     rig.timeline.labels()),
                          size, dpr);
        }
        if (const QString dir = qEnvironmentVariable("TONIKEY_SHOT_DIR"); !dir.isEmpty()) {
            const QString stem = QStringLiteral("tape-%1-dpr%2").arg(name).arg(dpr);
            shot.save(QDir(dir).filePath(stem + QStringLiteral(".png")));
            expected.save(QDir(dir).filePath(stem + QStringLiteral("-painted.png")));
        }
        return {shot, expected};
    }

    void expectSame(const QString &name) {
        const auto [shot, expected] = frame(name);
        ASSERT_FALSE(shot.isNull());
        const qreal dpr = window.effectiveDevicePixelRatio();
        const Difference d = compare(shot, expected, dpr);
        // A bar's rounded corners may differ by a few pixels where the renderers place them a
        // fraction apart, along its edges; a dot (about 140 px inside) or a letter at the wrong
        // brightness (about 40 px of its strokes) differs by its area, which grows faster.
        EXPECT_LT(d.strong, qRound(15 * dpr)) << name.toStdString();
        // Glows differ by their rounding only; a missing or doubled glow shifts this by several.
        EXPECT_LT(d.mean, 1.5) << name.toStdString();
        std::printf("%s dpr %.0f: %d strong, mean %.3f\n", qPrintable(name), dpr, d.strong, d.mean);
    }

    test::Rig rig{false};
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> item;
    TapeCanvas *canvas = nullptr;
    TapePainter painter;
    double now = startMs;
};

TEST_F(TapeRender, FullHistoryAsTimeRunsOn) {
    show(QSize(1520, 800), 1440);
    ASSERT_FALSE(HasFatalFailure());
    test::keyFullHistory(rig.timeline, now);
    // A dash still sounding is cyan, then amber past one and a half units; later the history
    // scrolls out to the left until only the held tone is left, across the whole tape.
    const struct {
        double advanceMs;
        const char *name;
    } steps[] = {{0, "full"}, {60, "sounding-amber"}, {2500, "scrolled"}, {20000, "held"}};
    for (const auto &step : steps) {
        now += step.advanceMs;
        expectSame(QString::fromLatin1(step.name));
    }
}

TEST_F(TapeRender, KeyerSpeedRecoloursBarsAlreadyDrawn) {
    show(QSize(1520, 800), 1440);
    ASSERT_FALSE(HasFatalFailure());
    test::keyFullHistory(rig.timeline, now);
    for (const double wpm : {30.0, 8.0}) {
        rig.services->updateSettings([wpm](state::Settings &s) { s.keyerWpm = wpm; });
        expectSame(QStringLiteral("wpm%1").arg(wpm));
    }
}

TEST_F(TapeRender, AFreshLetterRisesAndBrightens) {
    show(QSize(1520, 800), 1440);
    ASSERT_FALSE(HasFatalFailure());
    test::keyTape(rig.timeline, {QStringLiteral("-.-")}, 60, now - 1400, now, now);
    ASSERT_EQ(rig.timeline.labels().size(), 1u);
    const double decoded = rig.timeline.labels().back().t;
    for (const double age : {0.0, 100.0, 250.0, 400.0}) {
        now = decoded + age;
        expectSame(QStringLiteral("letter%1ms").arg(age));
    }
}

TEST_F(TapeRender, ShortWindowsGetLowerTapes) {
    const struct {
        int windowHeight;
        double tapeHeight;
    } cases[] = {{760, 112}, {690, 86}};
    for (const auto &c : cases) {
        show(QSize(900, c.windowHeight), 820);
        ASSERT_FALSE(HasFatalFailure());
        test::keyTape(rig.timeline, {QStringLiteral(".-"), QStringLiteral("-...")}, 80, now - 5000,
                      now - 300, now);
        ASSERT_TRUE(tonikey::test::waitForFrameSwapped(window));
        EXPECT_EQ(canvas->height(), c.tapeHeight);
        expectSame(QStringLiteral("h%1").arg(c.tapeHeight));
    }
}

// A tape taken out of the window and put back gets a new scene-graph node, which must find the
// fixed layers' pictures painted again after the first node let them go.
TEST_F(TapeRender, ATapePutBackDrawsItsFrameAgain) {
    show(QSize(1520, 800), 1440);
    ASSERT_FALSE(HasFatalFailure());
    test::keyFullHistory(rig.timeline, now);
    expectSame(QStringLiteral("before"));
    item->setParentItem(nullptr);
    ASSERT_TRUE(tonikey::test::waitForFrameSwapped(window));
    item->setParentItem(window.contentItem());
    expectSame(QStringLiteral("put-back"));
}

// On a short window the sounding bar's glow reaches below the tape and the rising letters above
// it, and the oldest letters pass over its rounded corners: none of it shows past the box.
TEST_F(TapeRender, NothingShowsPastTheRoundedBox) {
    show(QSize(900, 690), 820);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(canvas->height(), 86);
    test::keyFullHistory(rig.timeline, now);
    const bool corners =
        window.rendererInterface()->graphicsApi() != QSGRendererInterface::Software;
    const qreal dpr = window.effectiveDevicePixelRatio();
    const QSizeF size(canvas->width(), canvas->height());
    const double r = tapeCornerRadius * (1 - std::sqrt(0.5)); // a corner's square left out
    const QRectF cornerSquares[] = {{0, 0, r, r},
                                    {size.width() - r, 0, r, r},
                                    {0, size.height() - r, r, r},
                                    {size.width() - r, size.height() - r, r, r}};
    TapeSprites sprites;
    bool pastEdge = false;
    bool overCorner = false;
    for (int step = 0; step < 6; ++step, now += 700) {
        const auto [shot, expected] = frame(QStringLiteral("box%1").arg(step));
        ASSERT_FALSE(shot.isNull());
        EXPECT_EQ(strayPixels(shot, size, dpr, corners, 24), 0) << "step " << step;
        // What the frame holds that reaches past the box, from the same layout.
        const TapeLayout layout = layoutTape({size, now, 7, rig.services->keyerWpm()},
                                             rig.timeline.tones(), rig.timeline.labels());
        std::vector<QRectF> reach;
        for (const TapeBar &bar : layout.bars) {
            const double pad = sprites.barGlow(bar.longTone, bar.sounding, dpr).pad;
            reach.push_back(bar.rect.adjusted(-pad, -pad, pad, pad));
        }
        for (const TapeLetter &letter : layout.letters) {
            const TapeSprites::Letter &sprite = sprites.letter(letter.ch, dpr);
            reach.emplace_back(QPointF(letter.x, letter.baseline) - sprite.anchor,
                               QSizeF(sprite.image.size()) / dpr);
        }
        for (const QRectF &rect : reach) {
            pastEdge = pastEdge || rect.top() < 0 || rect.bottom() > size.height();
            for (const QRectF &square : cornerSquares)
                overCorner = overCorner || rect.intersects(square);
        }
    }
    EXPECT_TRUE(pastEdge) << "the frames should hold glows or letters past the tape's edges";
    EXPECT_TRUE(overCorner) << "the frames should hold something over a rounded corner";
}

} // namespace
} // namespace tonikey::ui
