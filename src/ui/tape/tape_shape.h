#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <vector>

namespace tonikey::ui {

// The tape's rounded box as a convex polygon, clockwise from the top of the left edge: each
// corner a quarter circle of `cornerSteps` straight pieces.
std::vector<QPointF> roundedBoxOutline(QSizeF size, double radius, int cornerSteps);

struct CutVertex {
    QPointF position;
    QPointF texCoord;
};

// The part of `target` inside the convex `outline`, in the order of a triangle strip, with the
// texture coordinates of `texRect` (which maps onto `target`) carried along. What it leaves out
// is what a stencil of the outline would leave out, so a picture can be clipped to a rounded
// shape without a stencil buffer. Empty when nothing of `target` is inside.
std::vector<CutVertex> cutToOutline(const std::vector<QPointF> &outline, const QRectF &target,
                                    const QRectF &texRect);

} // namespace tonikey::ui
