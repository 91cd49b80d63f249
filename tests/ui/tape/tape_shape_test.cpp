// Cutting a picture's rectangle to the tape's rounded box: what is left is exactly the part of the
// rectangle inside the box (checked against a fine grid of samples), as a strip whose triangles
// neither overlap nor leave gaps, with the texture mapped as it was on the whole rectangle.
#include "ui/tape/tape_shape.h"

#include <cmath>
#include <gtest/gtest.h>

namespace tonikey::ui {
namespace {

const QSizeF box(300, 86);
constexpr double radius = 18;
constexpr int steps = 8;

bool inside(const std::vector<QPointF> &polygon, const QPointF &p) {
    // The outline runs clockwise on screen (y down), so its inside is to the right of each edge.
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const QPointF a = polygon[i];
        const QPointF b = polygon[(i + 1) % polygon.size()];
        if ((b.x() - a.x()) * (p.y() - a.y()) - (b.y() - a.y()) * (p.x() - a.x()) < 0)
            return false;
    }
    return true;
}

double sampledArea(const std::vector<QPointF> &outline, const QRectF &target) {
    constexpr double cell = 0.1;
    long count = 0;
    for (double y = target.top() + cell / 2; y < target.bottom(); y += cell)
        for (double x = target.left() + cell / 2; x < target.right(); x += cell)
            count += inside(outline, QPointF(x, y)) ? 1 : 0;
    return static_cast<double>(count) * cell * cell;
}

// The strip's triangles, each counted by its own size: an overlap adds area, a wrong turn too.
double stripArea(const std::vector<CutVertex> &strip) {
    double area = 0;
    for (std::size_t i = 2; i < strip.size(); ++i) {
        const QPointF a = strip[i - 2].position;
        const QPointF b = strip[i - 1].position;
        const QPointF c = strip[i].position;
        area += std::abs((b.x() - a.x()) * (c.y() - a.y()) - (c.x() - a.x()) * (b.y() - a.y())) / 2;
    }
    return area;
}

TEST(TapeShape, OutlineFollowsTheRoundedBox) {
    const auto outline = roundedBoxOutline(box, radius, steps);
    ASSERT_EQ(outline.size(), 4u * (steps + 1));
    EXPECT_EQ(outline.front(), QPointF(0, radius));
    for (const QPointF &p : outline) {
        EXPECT_GE(p.x(), -1e-9);
        EXPECT_LE(p.x(), box.width() + 1e-9);
        EXPECT_GE(p.y(), -1e-9);
        EXPECT_LE(p.y(), box.height() + 1e-9);
    }
    // A box lower than two radii gets half its height as the radius.
    const auto low = roundedBoxOutline(QSizeF(100, 20), radius, steps);
    EXPECT_EQ(low.front(), QPointF(0, 10));
}

TEST(TapeShape, CutsARectangleToTheBox) {
    const auto outline = roundedBoxOutline(box, radius, steps);
    const QRectF tex(0.25, 0.5, 0.5, 0.25);
    const struct {
        const char *name;
        QRectF target;
    } cases[] = {
        {"inside", {100, 30, 40, 16}},
        {"over the top left corner", {-10, -12, 40, 40}},
        {"over the bottom right corner", {280, 60, 30, 40}},
        {"across the bottom edge", {120, 40, 50, 90}},
        {"over the whole box", {-20, -20, 340, 126}},
        {"left of the box", {-60, 30, 50, 20}},
        {"below the box", {100, 90, 20, 20}},
        {"a corner's cut-off only", {0, 0, 4, 4}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto strip = cutToOutline(outline, c.target, tex);
        const double expected = sampledArea(outline, c.target);
        if (expected == 0) {
            EXPECT_TRUE(strip.empty());
            continue;
        }
        ASSERT_GE(strip.size(), 3u);
        EXPECT_NEAR(stripArea(strip), expected, 0.002 * expected + 0.05);
        for (const CutVertex &v : strip) {
            const QPointF p = v.position;
            EXPECT_GE(p.x(), c.target.left() - 1e-9);
            EXPECT_LE(p.x(), c.target.right() + 1e-9);
            EXPECT_GE(p.y(), c.target.top() - 1e-9);
            EXPECT_LE(p.y(), c.target.bottom() + 1e-9);
            const QPointF t((p.x() - c.target.left()) / c.target.width() * tex.width() + tex.left(),
                            (p.y() - c.target.top()) / c.target.height() * tex.height() +
                                tex.top());
            EXPECT_NEAR(v.texCoord.x(), t.x(), 1e-9);
            EXPECT_NEAR(v.texCoord.y(), t.y(), 1e-9);
        }
    }
}

TEST(TapeShape, ARectangleInsideStaysItsFourCorners) {
    const auto outline = roundedBoxOutline(box, radius, steps);
    const QRectF target(100, 30, 40, 16);
    const auto strip = cutToOutline(outline, target, QRectF(0, 0, 1, 1));
    ASSERT_EQ(strip.size(), 4u);
    EXPECT_EQ(strip[0].position, target.topLeft());
    EXPECT_EQ(strip[0].texCoord, QPointF(0, 0));
    EXPECT_DOUBLE_EQ(stripArea(strip), target.width() * target.height());
}

} // namespace
} // namespace tonikey::ui
