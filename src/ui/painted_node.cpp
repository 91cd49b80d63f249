#include "ui/painted_node.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <utility>

namespace tonikey::ui {

void PaintedNode::setPaint(const QRectF &bounds, Paint paint) {
    bounds_ = bounds;
    paint_ = std::move(paint);
    markDirty(DirtyMaterial);
}

void PaintedNode::render(const RenderState *state) {
    auto *painter = static_cast<QPainter *>(
        window_->rendererInterface()->getResource(window_, QSGRendererInterface::PainterResource));
    if (!painter || !paint_)
        return;
    // The renderer's painter goes on to the nodes drawn after this one as this one leaves it.
    painter->save();
    // The clip first: it is given in window coordinates.
    if (const QRegion *clip = state->clipRegion(); clip && !clip->isEmpty())
        painter->setClipRegion(*clip, Qt::ReplaceClip);
    painter->setTransform(matrix()->toTransform());
    painter->setOpacity(inheritedOpacity());
    paint_(*painter);
    painter->restore();
}

} // namespace tonikey::ui
