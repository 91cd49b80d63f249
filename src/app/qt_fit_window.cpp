/*
 * Measures and moves one window for the fitting. Measurements go out multiplied by the pixel ratio
 * and a position comes in divided by it, while setSize is already given logical units. Of these
 * operations only setSize reports a failure, as text in place of Ok.
 */
#include "app/qt_fit_window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <cmath>

namespace tonikey::app {

namespace {
// Halves round away from zero: a width of 1707 at scale 1.5 is 2560.5 and becomes 2561.
QRect toPhysical(const QRect &r, double scale) {
    return {QPoint(int(std::lround(r.x() * scale)), int(std::lround(r.y() * scale))),
            QSize(int(std::lround(r.width() * scale)), int(std::lround(r.height() * scale)))};
}

std::optional<Monitor> monitorOf(const QScreen *screen) {
    // Qt may have no screen to give, which is reported as no monitor.
    if (!screen)
        return std::nullopt;
    const double scale = screen->devicePixelRatio();
    return Monitor{toPhysical(screen->geometry(), scale),
                   toPhysical(screen->availableGeometry(), scale), scale};
}
} // namespace

FitWindow::Result<std::optional<Monitor>> QtFitWindow::currentMonitor() {
    return monitorOf(window_.screen());
}

FitWindow::Result<std::optional<Monitor>> QtFitWindow::primaryMonitor() {
    return monitorOf(QGuiApplication::primaryScreen());
}

FitWindow::Result<QSize> QtFitWindow::innerSize() {
    return window_.size() * window_.devicePixelRatio();
}

FitWindow::Result<QSize> QtFitWindow::outerSize() {
    return window_.frameGeometry().size() * window_.devicePixelRatio();
}

FitWindow::Result<FitWindow::Ok> QtFitWindow::setSize(QSizeF logical) {
    // The negated test also refuses NaN, which compares false with everything.
    if (!(logical.width() > 0 && logical.height() > 0))
        return QStringLiteral("invalid size %1x%2").arg(logical.width()).arg(logical.height());
    // Qt sizes are whole logical pixels. The minimum size is only a hint to the window manager,
    // so it is applied here too: without one the window would otherwise go below it.
    const QSize wanted(int(std::lround(logical.width())), int(std::lround(logical.height())));
    window_.resize(wanted.expandedTo(window_.minimumSize()));
    return Ok{};
}

FitWindow::Result<FitWindow::Ok> QtFitWindow::setPosition(QPoint physical) {
    const double scale = window_.devicePixelRatio();
    // Floor rounds negative positions the same way as positive ones: -3 at scale 2 gives -2, where
    // truncation would give -1.
    window_.setFramePosition(
        QPoint(int(std::floor(physical.x() / scale)), int(std::floor(physical.y() / scale))));
    return Ok{};
}

FitWindow::Result<FitWindow::Ok> QtFitWindow::show() {
    window_.show();
    return Ok{};
}

FitWindow::Result<FitWindow::Ok> QtFitWindow::focus() {
    // Only a request: Ok does not mean the window has the focus yet.
    window_.requestActivate();
    return Ok{};
}

} // namespace tonikey::app
