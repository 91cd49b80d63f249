// A RoundedBox stands in for a Rectangle with a radius: it must draw what that Rectangle draws,
// fill, border and rounded corners, through whichever renderer the window uses.
#include "support/graphics_api.h"
#include "support/image_difference.h"
#include "ui/rounded_box.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

Q_IMPORT_QML_PLUGIN(TonikeyPlugin)

namespace test = tonikey::test;
using tonikey::test::compare;
using tonikey::test::Difference;
using tonikey::ui::RoundedBox;

namespace {

const QColor windowColor(0x06, 0x08, 0x0c);

class RoundedBoxRender : public testing::Test {
protected:
    void SetUp() override {
        window.setColor(windowColor);
        window.resize(240, 160);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        if (const auto asked = test::askedGraphicsApi()) {
            const auto api = window.rendererInterface()->graphicsApi();
            ASSERT_EQ(api, *asked) << "the window renders with " << test::graphicsApiName(api);
        }
    }

    QImage shot() {
        EXPECT_TRUE(test::waitForFrameSwapped(window));
        QImage image = window.grabWindow();
        image.setDevicePixelRatio(1);
        return image;
    }

    QQuickWindow window;
    QQmlEngine engine;
};

TEST_F(RoundedBoxRender, DrawsWhatARectangleWithTheSameLookDraws) {
    struct Case {
        const char *name;
        QRectF rect;
        qreal radius;
        QColor fill;
        QColor border; // invalid: no border
        qreal borderWidth;
        int maxDifference = 60;
        bool roundedBySoftware = false;
        // Two stops, amber to cyan, down the box or across it. A Rectangle spreads its gradient
        // over the points of its corners, so near them its colours bend a little from the
        // straight run the box paints: held on average.
        std::optional<Qt::Orientation> gradient = std::nullopt;
        double maxMean = 0.2;
    };
    const QColor amber = QColor::fromRgbF(1, 0.7f, 0.28f, 0.55f);
    const QColor cyan = QColor::fromRgbF(0.13f, 0.83f, 0.93f, 0.9f);
    const Case cases[] = {
        // Translucent fill inside a translucent border: the fill must not run under it.
        {"card", {20, 16, 200, 120}, 18, amber, cyan, 1},
        {"key cap", {30, 40, 45, 22}, 6, QColor(40, 44, 52), cyan, 1},
        {"thick border", {30, 30, 120, 60}, 12, amber, cyan, 4},
        {"no border", {30, 30, 160, 90}, 10, cyan, QColor(), 0},
        {"square corners", {30, 30, 100, 50}, 0, amber, cyan, 1},
        // Smaller than its picture's corners: painted whole.
        {"lamp", {40, 40, 14, 14}, 7, cyan, QColor(255, 255, 255, 60), 1},
        {"thin bar", {40, 40, 7, 3}, 2, amber, QColor(), 0},
        {"radius past half", {40, 40, 60, 20}, 30, cyan, amber, 2},
        // Through OpenGL a line between device pixels is shared by the two through the
        // picture's filtering, where a Rectangle works out each pixel's share of its curve: near
        // the same, not equal. The software renderer rounds such a box to whole pixels, and its
        // own rectangles' edges may land a pixel away: only the fill and the seams are held.
        {"off the pixel grid", {30.3, 20.2, 150.3, 70.3}, 14, amber, cyan, 1, 90, true},
        // clang-format off
        {"gradient down", {40, 20, 38, 38}, 11, Qt::white, QColor(), 0, 130, false, Qt::Vertical, 0.4},
        {"gradient across, bordered", {30, 40, 150, 36}, 12, Qt::white, QColor(240, 240, 240), 2, 130, false,
         Qt::Horizontal, 0.4},
        // clang-format on
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QQmlComponent component(&engine);
        component.setData(c.gradient ? "import QtQuick\nRectangle { gradient: Gradient {\n"
                                       "GradientStop { position: 0 }\n"
                                       "GradientStop { position: 1 } } }"
                                     : "import QtQuick\nRectangle {}",
                          QUrl());
        std::unique_ptr<QQuickItem> rectangle(qobject_cast<QQuickItem *>(component.create()));
        ASSERT_TRUE(rectangle) << component.errorString().toStdString();
        rectangle->setParentItem(window.contentItem());
        rectangle->setPosition(c.rect.topLeft());
        rectangle->setSize(c.rect.size());
        rectangle->setProperty("radius", c.radius);
        rectangle->setProperty("color", c.fill);
        if (c.border.isValid()) {
            auto *pen = rectangle->property("border").value<QObject *>();
            pen->setProperty("color", c.border);
            pen->setProperty("width", c.borderWidth);
        }
        QObject *gradient = nullptr;
        if (c.gradient) {
            gradient = rectangle->property("gradient").value<QJSValue>().toQObject();
            ASSERT_TRUE(gradient);
            gradient->setProperty("orientation", int(*c.gradient));
            const QQmlListReference stops(gradient, "stops");
            stops.at(0)->setProperty("color", QColor(255, 181, 71));
            stops.at(1)->setProperty("color", QColor(34, 211, 238));
        }
        const QImage expected = shot();
        rectangle->setVisible(false);

        RoundedBox box(window.contentItem());
        box.setPosition(c.rect.topLeft());
        box.setSize(c.rect.size());
        box.setRadius(c.radius);
        box.setColor(c.fill);
        if (c.border.isValid()) {
            box.border()->setColor(c.border);
            box.border()->setWidth(c.borderWidth);
        }
        box.setGradient(gradient);
        const QImage actual = shot();
        box.setGradient(nullptr);
        rectangle.reset();
        ASSERT_EQ(actual.size(), expected.size());
        // Edges are antialiased by different means, so they may differ a little pixel by pixel;
        // the shapes, colours and the border's place must agree.
        const Difference d = compare(actual, expected);
        const bool software =
            window.rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
        if (!(software && c.roundedBySoftware)) {
            EXPECT_LE(d.max, c.maxDifference);
            EXPECT_LT(d.mean, c.maxMean);
        }
        // Inside, away from the edges, the fill is the Rectangle's, with no seam where the
        // pieces of the picture meet.
        const qreal scale = qreal(actual.width()) / window.width();
        const int middle = int(c.rect.center().y() * scale);
        const qreal inset = c.borderWidth + 2;
        for (int x = int(std::ceil((c.rect.left() + inset) * scale));
             x <= int((c.rect.right() - inset) * scale); ++x) {
            const QColor a = actual.pixelColor(x, middle), e = expected.pixelColor(x, middle);
            ASSERT_LE(std::abs(a.red() - e.red()) + std::abs(a.green() - e.green()) +
                          std::abs(a.blue() - e.blue()),
                      6)
                << "at " << x;
        }
    }
}

TEST_F(RoundedBoxRender, ChangesOfLookAndSizeShowAtOnce) {
    RoundedBox box(window.contentItem());
    box.setPosition({20, 20});
    box.setSize({100, 60});
    box.setRadius(10);
    box.setColor(Qt::transparent);
    // Nothing to draw: neither fill nor border.
    const QImage empty = shot();
    EXPECT_EQ(empty.pixelColor(70, 50).rgb(), windowColor.rgb());

    const auto at = [&](const QImage &image, QPointF p) {
        return image.pixelColor((p * image.width() / window.width()).toPoint());
    };
    box.setColor(QColor(200, 40, 40));
    EXPECT_EQ(at(shot(), {70, 50}).red(), 200);
    box.border()->setColor(QColor(40, 200, 40));
    box.border()->setWidth(6);
    const QImage bordered = shot();
    EXPECT_EQ(at(bordered, {70, 23}).green(), 200);
    EXPECT_EQ(at(bordered, {70, 50}).red(), 200);
    box.setSize({180, 120});
    const QImage grown = shot();
    EXPECT_EQ(at(grown, {195, 135}).green(), 200); // the new lower right edge
    EXPECT_EQ(at(grown, {110, 80}).red(), 200);
    box.border()->setWidth(0);
    EXPECT_EQ(at(shot(), {110, 23}).red(), 200);
}

TEST_F(RoundedBoxRender, AGradientWrittenInQmlFillsTheBox) {
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Tonikey\n"
                      "RoundedBox { x: 20; y: 20; width: 60; height: 100; radius: 12\n"
                      "  gradient: Gradient {\n"
                      "    GradientStop { position: 0; color: Qt.rgba(1, 0, 0, 1) }\n"
                      "    GradientStop { position: 1; color: Qt.rgba(0, 0, 1, 1) } } }",
                      QUrl());
    std::unique_ptr<QQuickItem> box(qobject_cast<QQuickItem *>(component.create()));
    ASSERT_TRUE(box) << component.errorString().toStdString();
    box->setParentItem(window.contentItem());
    const QImage image = shot();
    const auto at = [&](QPointF p) {
        return image.pixelColor((p * image.width() / window.width()).toPoint());
    };
    const QColor top = at({50, 23}), middle = at({50, 70}), bottom = at({50, 117});
    EXPECT_GT(top.red(), 220);
    EXPECT_LT(top.blue(), 35);
    EXPECT_GT(bottom.blue(), 220);
    EXPECT_LT(bottom.red(), 35);
    EXPECT_NEAR(middle.red(), 127, 12);
    EXPECT_NEAR(middle.blue(), 127, 12);
}

} // namespace
