/*
 * On frames at least intervalMs apart, sends the window a mouse move to the pointer's present
 * position, unless a button is held or the pointer is outside.
 */
#include "app/hover_trim.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QQuickWindow>

namespace tonikey::app {

HoverTrim::HoverTrim(QQuickWindow &window, std::function<qint64()> nowMs)
    : window_(&window), nowMs_(std::move(nowMs)) {
    clock_.start();
    lastMs_ = now();
    // Swapped on the render thread with the threaded loop; handled here, on the window's.
    connect(
        &window, &QQuickWindow::frameSwapped, this, [this] { afterFrame(); }, Qt::QueuedConnection);
}

qint64 HoverTrim::now() const {
    return nowMs_ ? nowMs_() : clock_.elapsed();
}

bool HoverTrim::afterFrame() {
    // With lastMs_ at 1000, a frame at 5999 does nothing and one at 6000 goes on.
    if (!window_ || now() - lastMs_ < intervalMs)
        return false;
    // Set before the checks below, so a held button or an outside pointer also puts off the next
    // try by a full interval.
    lastMs_ = now();
    if (QGuiApplication::mouseButtons() != Qt::NoButton)
        return false;
    const QPoint global = QCursor::pos(window_->screen());
    const QPointF local = window_->mapFromGlobal(QPointF(global));
    if (!QRectF(QPointF(), QSizeF(window_->size())).contains(local))
        return false;
    QMouseEvent move(QEvent::MouseMove, local, local, QPointF(global), Qt::NoButton, Qt::NoButton,
                     QGuiApplication::keyboardModifiers());
    QCoreApplication::sendEvent(window_, &move);
    return true;
}

} // namespace tonikey::app
