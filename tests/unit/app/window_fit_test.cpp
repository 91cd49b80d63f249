/*
 * Checks how a window is fitted to a monitor: first the arithmetic with plain numbers, then the
 * order of the window operations. fitAndShow drives a FakeWindow, which logs each operation and
 * can fail one by name. It takes the current monitor or else the primary one, then sizes, measures
 * again, places, shows and focuses. It returns an error text, or nothing on success.
 */
#include "app/window_fit.h"

#include <deque>
#include <gtest/gtest.h>

using namespace tonikey::app;

namespace {

struct SizeCase {
    const char *name;
    QRect area;
    double scale;
    // Physical pixels, like `area`; their difference divided by the scale is the frame. At scale
    // 2, 2056 - 2000 = 56 becomes 28, and 900 - 16 - 28 gives 856.
    QSize inner, outer;
    QSizeF expected;
};

class ContentSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ContentSize, FollowsTheFittingRule) {
    const SizeCase &c = GetParam();
    const QSizeF got = fittedContentSize(c.area, c.scale, c.inner, c.outer);
    EXPECT_NEAR(got.width(), c.expected.width(), 1e-9);
    EXPECT_NEAR(got.height(), c.expected.height(), 1e-9);
}

// Content is 1440 x 1080 where it fits. A smaller area keeps a margin of 24 across and 16 down, so
// 1440 x 900 gives 1416 x 884, but the result stays at least 320 x 240 even when the area is
// smaller.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentSize,
    ::testing::Values(
        SizeCase{"laptop", {0, 0, 1440, 900}, 1, {1440, 1000}, {1440, 1000}, {1416, 884}},
        SizeCase{"wide", {0, 0, 2560, 1415}, 1, {1440, 1000}, {1440, 1000}, {1440, 1080}},
        // A 28 px title bar on a small screen: the outer size is limited, content is less.
        SizeCase{"framed", {0, 0, 1440, 900}, 1, {1440, 1000}, {1440, 1028}, {1416, 856}},
        // The same frame on a large screen leaves the preferred content size.
        SizeCase{"framedWide", {0, 0, 2560, 1415}, 1, {1440, 1000}, {1440, 1028}, {1440, 1080}},
        // Frames beyond 64 x 120 logical pixels are not believed.
        SizeCase{"hugeFrameW", {0, 0, 1440, 900}, 1, {1000, 700}, {1065, 700}, {1416, 884}},
        SizeCase{"hugeFrameH", {0, 0, 1440, 900}, 1, {1000, 700}, {1000, 821}, {1416, 884}},
        SizeCase{"outerSmaller", {0, 0, 1440, 900}, 1, {1000, 700}, {990, 700}, {1416, 884}},
        SizeCase{"emptyInner", {0, 0, 1440, 900}, 1, {0, 0}, {30, 30}, {1416, 884}},
        SizeCase{"tiny", {0, 0, 300, 200}, 1, {1440, 1000}, {1440, 1000}, {320, 240}},
        // Physical 2880 x 1800 at scale 2 is the laptop case in logical pixels.
        SizeCase{"retina", {0, 0, 2880, 1800}, 2, {2880, 2000}, {2880, 2056}, {1416, 856}}),
    [](const auto &tp) { return std::string(tp.param.name); });

TEST(FittingArea, EmptyWorkAreaFallsBackToTheWholeMonitor) {
    const QRect whole(0, 0, 1920, 1080);
    EXPECT_EQ(fittingArea({whole, QRect(0, 25, 1920, 1030), 1}), QRect(0, 25, 1920, 1030));
    // One zero dimension is enough for the work area to count as empty.
    EXPECT_EQ(fittingArea({whole, QRect(0, 25, 0, 1030), 1}), whole);
    EXPECT_EQ(fittingArea({whole, QRect(0, 25, 1920, 0), 1}), whole);
}

TEST(CentredPosition, HalvesRoundDownAndNeverGoNegative) {
    // (1441 - 1416) / 2 = 12.5 gives 12 and (901 - 884) / 2 = 8.5 gives 8, added to the area's
    // corner. In the smaller area both differences are negative and count as 0.
    EXPECT_EQ(centredPosition({100, 50, 1441, 901}, {1416, 884}), QPoint(112, 58));
    EXPECT_EQ(centredPosition({100, 50, 800, 600}, {1416, 884}), QPoint(100, 50));
}

// Records the operations in order and fails the one named in `failOn`.
class FakeWindow : public FitWindow {
public:
    std::optional<Monitor> current, primary;
    QSize inner{1440, 1000}, outer{1440, 1000};
    QString failOn;
    std::deque<QString> calls;
    QSizeF sizeSet;
    QPoint positionSet;

    // The call is logged before the failure is decided, so a failed operation also appears in
    // `calls`. The returned text becomes the error of the Result.
    template <typename T> Result<T> answer(const QString &op, T value) {
        calls.push_back(op);
        if (op == failOn)
            return QStringLiteral("%1 failed").arg(op);
        return value;
    }
    Result<std::optional<Monitor>> currentMonitor() override { return answer("current", current); }
    Result<std::optional<Monitor>> primaryMonitor() override { return answer("primary", primary); }
    Result<QSize> innerSize() override { return answer("inner", inner); }
    Result<QSize> outerSize() override { return answer("outer", outer); }
    Result<Ok> setSize(QSizeF s) override {
        sizeSet = s;
        // fitAndShow reads the outer size again after setSize. If the fake kept 1440 x 1000, the
        // laptop case would be placed at (0, 25) instead of (12, 33).
        outer = QSize(int(s.width()), int(s.height())); // no frame
        return answer("setSize", Ok{});
    }
    Result<Ok> setPosition(QPoint p) override {
        positionSet = p;
        return answer("setPosition", Ok{});
    }
    Result<Ok> show() override { return answer("show", Ok{}); }
    Result<Ok> focus() override { return answer("focus", Ok{}); }
};

const Monitor laptop{{0, 0, 1440, 900}, {0, 25, 1440, 875}, 1};

TEST(FitAndShow, SizesCentresShowsAndFocusesOnTheCurrentMonitor) {
    FakeWindow w;
    w.current = laptop;
    EXPECT_FALSE(fitAndShow(w).has_value());
    EXPECT_EQ(w.calls, (std::deque<QString>{"current", "inner", "outer", "setSize", "outer",
                                            "setPosition", "show", "focus"}));
    EXPECT_NEAR(w.sizeSet.width(), 1416, 1e-9);
    EXPECT_NEAR(w.sizeSet.height(), 859, 1e-9); // 875 - 16
    EXPECT_EQ(w.positionSet, QPoint(12, 33));
}

TEST(FitAndShow, UsesThePrimaryMonitorWhenThereIsNoCurrentOne) {
    FakeWindow w;
    w.primary = Monitor{{1440, 0, 2560, 1440}, {1440, 0, 2560, 1415}, 1};
    EXPECT_FALSE(fitAndShow(w).has_value());
    EXPECT_EQ(w.calls.front(), "current");
    EXPECT_EQ(w.calls[1], "primary");
    EXPECT_EQ(w.sizeSet, QSizeF(1440, 1080));
    // (1415 - 1080) / 2 = 167.5 rounds down to 167; x counts from the monitor's left edge at 1440.
    EXPECT_EQ(w.positionSet, QPoint(1440 + 560, 167));
}

TEST(FitAndShow, WithoutAnyMonitorShowsAndFocusesUnfitted) {
    FakeWindow w;
    EXPECT_FALSE(fitAndShow(w).has_value());
    EXPECT_EQ(w.calls, (std::deque<QString>{"current", "primary", "show", "focus"}));
}

TEST(FitAndShow, AFailingOperationIsReportedAndTheWindowStillShowsWithoutFocus) {
    for (const QString op : {"current", "primary", "inner", "outer", "setSize", "setPosition"}) {
        FakeWindow w;
        // With no current monitor set, a run goes through both lookups, so each of the six names
        // is reached.
        w.primary = laptop;
        w.failOn = op;
        const auto error = fitAndShow(w);
        ASSERT_TRUE(error.has_value()) << qPrintable(op);
        EXPECT_EQ(*error, QStringLiteral("could not size the window: %1 failed").arg(op));
        EXPECT_EQ(w.calls.back(), "show") << qPrintable(op);
        EXPECT_EQ(std::count(w.calls.begin(), w.calls.end(), "focus"), 0) << qPrintable(op);
    }
}

TEST(FitAndShow, AFailingFocusIsReportedAfterTheWindowWasShown) {
    FakeWindow w;
    w.current = laptop;
    w.failOn = "focus";
    EXPECT_EQ(fitAndShow(w).value_or(""), "could not size the window: focus failed");
    // Once in the normal sequence and once more on the error path, which shows the window
    // whichever step failed.
    EXPECT_EQ(std::count(w.calls.begin(), w.calls.end(), "show"), 2);
}

} // namespace
