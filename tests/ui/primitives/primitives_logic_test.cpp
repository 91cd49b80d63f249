#include "ui/blinker.h"
#include "ui/glyph_metrics.h"
#include "ui/range_scale.h"
#include "ui/ring_arc.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

using tonikey::ui::GlyphMetrics;
using tonikey::ui::RangeScale;
using tonikey::ui::RingGeometry;

TEST(GlyphMetrics, UnitPerSizeWithMdForAnythingElse) {
    const struct {
        const char *size;
        int px;
    } cases[] = {{"xs", 4},  {"sm", 5}, {"md", 8}, {"lg", 14},
                 {"xl", 20}, {"", 8},   {"XL", 8}, {"huge", 8}};
    for (const auto &c : cases)
        EXPECT_EQ(GlyphMetrics::unitFor(QString::fromLatin1(c.size)), c.px) << c.size;
}

TEST(GlyphMetrics, SpokenLabelNamesEveryElementInOrder) {
    EXPECT_EQ(GlyphMetrics::spokenLabel(QStringLiteral("-.-.")),
              QStringLiteral("traço ponto traço ponto "));
    EXPECT_EQ(GlyphMetrics::spokenLabel(QStringLiteral(".")), QStringLiteral("ponto "));
    EXPECT_EQ(GlyphMetrics::spokenLabel(QString()), QString());
}

TEST(GlyphMetrics, DashesAreThreeUnitsAndGapsNineTenths) {
    const auto marks = GlyphMetrics::layout(QStringLiteral(".-."));
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_FALSE(marks[0].dash);
    EXPECT_DOUBLE_EQ(marks[0].x, 0);
    EXPECT_DOUBLE_EQ(marks[0].width, 1);
    EXPECT_TRUE(marks[1].dash);
    EXPECT_DOUBLE_EQ(marks[1].x, 1.9);
    EXPECT_DOUBLE_EQ(marks[1].width, 3);
    EXPECT_DOUBLE_EQ(marks[2].x, 5.8);
    EXPECT_DOUBLE_EQ(GlyphMetrics::widthUnits(QStringLiteral(".-.")), 6.8);
}

TEST(GlyphMetrics, IgnoresCharactersThatAreNotElements) {
    EXPECT_EQ(GlyphMetrics::layout(QStringLiteral(" .x-")).size(), 2u);
    EXPECT_DOUBLE_EQ(GlyphMetrics::widthUnits(QStringLiteral("abc")), 0);
    EXPECT_TRUE(GlyphMetrics::marks(QString()).isEmpty());
}

TEST(RingGeometry, SweepFollowsTheClampedValue) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double value;
        double degrees;
    } cases[] = {{0, 0}, {0.25, 90}, {0.5, 180}, {1, 360}, {1.7, 360}, {-0.3, 0}, {nan, 0}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(RingGeometry::sweepDegrees(c.value), c.degrees) << c.value;
}

TEST(RingGeometry, RadiusKeepsTheStrokeInsideTheSize) {
    EXPECT_DOUBLE_EQ(RingGeometry::radius(120, 10), 55);
    EXPECT_DOUBLE_EQ(RingGeometry::radius(170, 12), 79);
    EXPECT_DOUBLE_EQ(RingGeometry::radius(8, 10), 0);
}

TEST(RingGeometry, GradientRunsFromLightHueToDeeperShiftedHue) {
    const QColor start = RingGeometry::gradientStart(36);
    EXPECT_NEAR(start.hslHueF() * 360, 36, 0.5);
    EXPECT_NEAR(start.lightnessF(), 0.75, 0.01);
    EXPECT_NEAR(start.hslSaturationF(), 1.0, 0.01);
    const QColor end = RingGeometry::gradientEnd(36);
    EXPECT_NEAR(end.hslHueF() * 360, 18, 0.5);
    EXPECT_NEAR(end.lightnessF(), 0.58, 0.01);
    // Below 18 the end hue wraps round instead of going negative.
    EXPECT_NEAR(RingGeometry::gradientEnd(10).hslHueF() * 360, 352, 0.5);
    EXPECT_NEAR(RingGeometry::glow(200).alphaF(), 0.6, 0.01);
}

TEST(RangeScale, FractionOfTheTrack) {
    const struct {
        double value, min, max, fraction;
    } cases[] = {{15, 5, 25, 0.5}, {5, 5, 25, 0}, {25, 5, 25, 1}, {40, 5, 25, 1},
                 {0, 5, 25, 0},    {3, 3, 3, 0},  {3, 9, 3, 0}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(RangeScale::fraction(c.value, c.min, c.max), c.fraction)
            << c.value << " in " << c.min << ".." << c.max;
}

TEST(RangeScale, SnapsToStepsFromTheMinimum) {
    const struct {
        double value, min, max, step, snapped;
    } cases[] = {{17.4, 5, 40, 1, 17},      {17.6, 5, 40, 1, 18},
                 {0.349, 0, 1, 0.05, 0.35}, {0.15000000000000002, 0, 1, 0.05, 0.15},
                 {7, 3, 10, 2, 7},          {10, 3, 10, 2, 9},
                 {99, 5, 40, 1, 40},        {-4, 5, 40, 1, 5},
                 {12.3, 5, 40, 0, 12},      {5, 5, 5, 1, 5}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(RangeScale::snap(c.value, c.min, c.max, c.step), c.snapped)
            << c.value << " step " << c.step;
}

namespace {
// One phase of the blinker's timer, as if its interval had passed.
void elapse(tonikey::ui::Blinker &blinker) {
    ASSERT_TRUE(blinker.timer().isActive());
    QMetaObject::invokeMethod(&blinker.timer(), "timeout");
}
} // namespace

TEST(Blinker, BlinksTheGivenTimesThenRestsLitWithItsTimerStopped) {
    tonikey::ui::Blinker blinker;
    blinker.setBlinks(2);
    EXPECT_TRUE(blinker.lit());
    EXPECT_FALSE(blinker.timer().isActive()) << "not running: nothing ticks";
    blinker.setRunning(true);
    std::vector<bool> seen;
    for (int i = 0; i < 4; ++i) {
        elapse(blinker);
        seen.push_back(blinker.lit());
    }
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true}));
    EXPECT_FALSE(blinker.timer().isActive());

    // Something new to point at: the full count again, from lit.
    blinker.restart();
    elapse(blinker);
    EXPECT_FALSE(blinker.lit());
    blinker.restart();
    EXPECT_TRUE(blinker.lit());
    EXPECT_TRUE(blinker.timer().isActive());
}

TEST(Blinker, StoppingMidBlinkLeavesItLitAndIdle) {
    tonikey::ui::Blinker blinker; // no limit: blinks for as long as it runs
    blinker.setRunning(true);
    for (int i = 0; i < 41; ++i)
        elapse(blinker);
    EXPECT_FALSE(blinker.lit());
    EXPECT_TRUE(blinker.timer().isActive());
    blinker.setRunning(false);
    EXPECT_TRUE(blinker.lit());
    EXPECT_FALSE(blinker.timer().isActive());
    blinker.restart();
    EXPECT_FALSE(blinker.timer().isActive()) << "a restart does not start a stopped blinker";
}
