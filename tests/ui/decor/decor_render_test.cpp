// The backdrop and the glows drawn by the scene graph, pixel by pixel against the pictures
// QPainter makes of the same shapes (gradients, layered translucent rounded rectangles).
#include "support/graphics_api.h"
#include "support/image_difference.h"
#include "ui/page_backdrop.h"
#include "ui/soft_glow.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGRendererInterface>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace test = tonikey::test;
using tonikey::test::compare;
using tonikey::test::Difference;
using tonikey::ui::PageBackdrop;
using tonikey::ui::SoftGlow;

namespace {

const QColor windowColor(0x06, 0x08, 0x0c);

class DecorRender : public testing::Test {
protected:
    void SetUp() override {
        window.setColor(windowColor);
        window.resize(320, 240);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Each renderer draws these its own way (geometry through OpenGL, painting through the
        // software renderer): the run checks the one it asked for.
        const auto api = window.rendererInterface()->graphicsApi();
        ASSERT_EQ(api, test::askedGraphicsApi().value_or(QSGRendererInterface::OpenGL))
            << "the window renders with " << test::graphicsApiName(api);
    }

    QImage shot() {
        EXPECT_TRUE(test::waitForFrameSwapped(window));
        QImage image = window.grabWindow();
        image.setDevicePixelRatio(1);
        return image.scaled(window.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }

    QImage canvas() const {
        QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(windowColor);
        return image;
    }

    QQuickWindow window;
};

TEST_F(DecorRender, BackdropMatchesItsPaintedGradientsAndGrid) {
    const QColor top(0x0b, 0x0f, 0x16), bottom(0x06, 0x08, 0x0c);
    const QColor warm = QColor::fromRgbF(1.0f, 0.71f, 0.28f, 0.10f);
    const QColor cool = QColor::fromRgbF(0.37f, 0.92f, 0.83f, 0.07f);
    // A grid far brighter than the product's, so that a misplaced or unfaded line shows.
    const QColor grid = QColor::fromRgbF(1, 1, 1, 0.5f);
    PageBackdrop backdrop(window.contentItem());
    backdrop.setSize(window.size());
    backdrop.setProperty("topColor", top);
    backdrop.setProperty("bottomColor", bottom);
    backdrop.setProperty("warmGlow", warm);
    backdrop.setProperty("coolGlow", cool);
    backdrop.setProperty("gridColor", grid);
    backdrop.setProperty("gridStep", 32);

    QImage expected = canvas();
    {
        QPainter p(&expected);
        const qreal w = expected.width(), h = expected.height(), reach = std::max(w, h);
        QLinearGradient base(0, 0, 0, h);
        base.setColorAt(0, top);
        base.setColorAt(1, bottom);
        p.fillRect(expected.rect(), base);
        for (const auto &[centre, radius, colour] :
             {std::tuple{QPointF(w * 0.86, h * 0.02), reach * 0.55, warm},
              std::tuple{QPointF(w * 0.08, h * 0.98), reach * 0.5, cool}}) {
            QRadialGradient g(centre, radius);
            g.setColorAt(0, colour);
            QColor half = colour;
            half.setAlphaF(colour.alphaF() * 0.45f);
            g.setColorAt(0.45, half);
            g.setColorAt(1, QColor(colour.red(), colour.green(), colour.blue(), 0));
            p.fillRect(expected.rect(), g);
        }
        // One pixel of a grid line, faded by its distance from the grid's centre.
        const auto gridPixel = [&](int x, int y) {
            const QPointF d = QPointF(x, y) - QPointF(w / 2, h * 0.4);
            const float fade = PageBackdrop::gridFade(std::hypot(d.x(), d.y()) / (reach * 0.62));
            p.fillRect(QRectF(x, y, 1, 1), QColor::fromRgbF(1, 1, 1, 0.5f * fade));
        };
        for (int x = 32; x < w; x += 32)
            for (int y = 0; y < h; ++y)
                gridPixel(x, y);
        for (int y = 32; y < h; y += 32)
            for (int x = 0; x < w; ++x)
                gridPixel(x, y);
    }
    // Where lines cross, both blend, as two painted lines would.
    const Difference d = compare(shot(), expected);
    EXPECT_LE(d.max, 6);
    EXPECT_LT(d.mean, 1.0);
}

// The renderer keeps each batch's buffers at the largest size they ever held and passes batches
// from node to node as it rebuilds them, so one large mesh grows many of them: a full-HD page's
// grid is a few hundred points (with a point at every crossing it was about 8000).
TEST(PageBackdropMesh, AWindowWideGridStaysSmall) {
    struct Exposed : PageBackdrop {
        using PageBackdrop::updatePaintNode;
    };
    Exposed backdrop;
    backdrop.setSize({1920, 1080});
    backdrop.setProperty("gridColor", QColor::fromRgbF(1, 1, 1, 0.028f));
    backdrop.setProperty("gridStep", 32);
    const std::unique_ptr<QSGNode> root(backdrop.updatePaintNode(nullptr, nullptr));
    ASSERT_TRUE(root);
    ASSERT_EQ(root->childCount(), 2);
    const QSGGeometry *grid = static_cast<QSGGeometryNode *>(root->lastChild())->geometry();
    ASSERT_EQ(grid->drawingMode(), QSGGeometry::DrawLines);
    EXPECT_LT(grid->vertexCount(), 1500);
    EXPECT_EQ(grid->indexType(), QSGGeometry::UnsignedShortType);
}

TEST_F(DecorRender, GlowFollowsItsLayeredPaintingAndStaysInsideItsBox) {
    struct Case {
        qreal spread;
        qreal cornerRadius;
        QColor color;
    };
    const Case cases[] = {
        {18, 18, QColor::fromHslF(0.95f, 1, 0.6f, 0.22f)}, // a card's glow
        {14, 22, QColor::fromHslF(0.6f, 1, 0.6f, 0.45f)},  // a round marker's
        {4, 0, QColor::fromRgbF(1, 0.6f, 0.25f, 0.9f)},    // few, strong layers, square corners
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.spread);
        SoftGlow glow(window.contentItem());
        glow.setPosition({40, 30});
        glow.setSize({200 + 2 * c.spread, 120 + 2 * c.spread});
        glow.setProperty("spread", c.spread);
        glow.setProperty("cornerRadius", c.cornerRadius);
        glow.setProperty("color", c.color);

        QImage expected = canvas();
        {
            QPainter p(&expected);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            const QRectF core(40 + c.spread, 30 + c.spread, 200, 120);
            const int layers = SoftGlow::layerCount(c.spread);
            QColor layer = c.color;
            layer.setAlphaF(std::min(1.0f, c.color.alphaF() * 2.2f / float(layers)));
            p.setBrush(layer);
            for (int i = 0; i < layers; ++i) {
                const qreal grow = c.spread * (1.0 - qreal(i) / layers);
                const QRectF r = core.adjusted(-grow, -grow, grow, grow);
                const qreal radius =
                    std::min({c.cornerRadius + grow, r.width() / 2, r.height() / 2});
                p.drawRoundedRect(r, radius, radius);
            }
        }
        const QImage actual = shot();
        // Smooth where the painted layers step, so only the average is held close; the core
        // carries every layer and matches within rounding.
        EXPECT_LT(compare(actual, expected).mean, 2.0);
        EXPECT_LE(compare(actual.copy(120, 80, 40, 20), expected.copy(120, 80, 40, 20)).max, 5);
        // It fades outwards all the way, and nothing is drawn outside the item's box.
        const int row = int(30 + c.spread + 60);
        for (int x = int(40 + c.spread); x > 40; --x)
            EXPECT_LE(qGray(actual.pixel(x - 1, row)), qGray(actual.pixel(x, row))) << x;
        EXPECT_EQ(actual.pixelColor(38, row).rgb(), windowColor.rgb());
        EXPECT_EQ(actual.pixelColor(38, 28).rgb(), windowColor.rgb());
    }
}

} // namespace
