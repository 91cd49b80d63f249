/*
 * Sizes a window to its monitor, centres it, then shows and focuses it. fitAndShow asks the
 * FitWindow for physical sizes, the sizing divides them by the scale to work in logical pixels,
 * and the centring works in physical pixels again. An error text from a step travels as a Failure
 * exception to the one catch.
 */
#include "app/window_fit.h"

#include <algorithm>
#include <cmath>

namespace tonikey::app {

namespace {
constexpr double preferredW = 1440, preferredH = 1080;
constexpr double shareW = 0.94, shareH = 0.95;
constexpr double marginW = 24, marginH = 16;
constexpr double smallestW = 320, smallestH = 240;
constexpr double largestFrameW = 64, largestFrameH = 120;

// The margin decides above 400 wide or 320 high and the share below that: 1920 wide gives
// max(1804.8, 1896) = 1896.
double largestOuter(double area, double share, double margin) {
    return std::min(area, std::max(area * share, area - margin));
}

// The cap applies to content plus frame: 1080 + 40 capped at 1024 leaves 984. The floor comes
// last, so the result can exceed the area.
double content(double preferred, double frame, double largest, double smallest) {
    return std::max(std::min(preferred + frame, largest) - frame, smallest);
}

struct Failure {
    QString error;
};

template <typename T> T take(FitWindow::Result<T> r) {
    if (auto *e = std::get_if<QString>(&r))
        throw Failure{*e};
    return std::get<T>(std::move(r));
}
} // namespace

QRect fittingArea(const Monitor &monitor) {
    if (monitor.workArea.width() == 0 || monitor.workArea.height() == 0)
        return monitor.rect;
    return monitor.workArea;
}

QSizeF frameAllowance(QSize inner, QSize outer, double scale) {
    if (inner.width() == 0 || inner.height() == 0 || outer.width() < inner.width() ||
        outer.height() < inner.height() || scale <= 0)
        return {0, 0};
    const QSizeF f((outer.width() - inner.width()) / scale,
                   (outer.height() - inner.height()) / scale);
    if (f.width() > largestFrameW || f.height() > largestFrameH)
        return {0, 0};
    return f;
}

QSizeF fittedContentSize(QRect area, double scale, QSize inner, QSize outer) {
    // Guards the divisions below; frameAllowance then gets the 1 as well.
    if (scale <= 0)
        scale = 1;
    const QSizeF frame = frameAllowance(inner, outer, scale);
    const double aw = area.width() / scale, ah = area.height() / scale;
    const double lw = largestOuter(aw, shareW, marginW), lh = largestOuter(ah, shareH, marginH);
    return {content(preferredW, frame.width(), lw, smallestW),
            content(preferredH, frame.height(), lh, smallestH)};
}

QPoint centredPosition(QRect area, QSize outer) {
    const int dx = std::max(0, area.width() - outer.width()) / 2;
    const int dy = std::max(0, area.height() - outer.height()) / 2;
    return {area.x() + dx, area.y() + dy};
}

std::optional<QString> fitAndShow(FitWindow &window) {
    try {
        std::optional<Monitor> monitor = take(window.currentMonitor());
        if (!monitor)
            monitor = take(window.primaryMonitor());
        if (monitor) {
            const QRect area = fittingArea(*monitor);
            const QSize inner = take(window.innerSize());
            const QSize outer = take(window.outerSize());
            take(window.setSize(fittedContentSize(area, monitor->scale, inner, outer)));
            // The outer size is read again because setSize changed it; centring with the old one
            // would be off.
            take(window.setPosition(centredPosition(area, take(window.outerSize()))));
        }
        take(window.show());
        take(window.focus());
        return std::nullopt;
    } catch (const Failure &f) {
        (void)window.show();
        // Returns the error that stopped the fitting; the result of the show() above is dropped.
        return QStringLiteral("could not size the window: %1").arg(f.error);
    }
}

} // namespace tonikey::app
