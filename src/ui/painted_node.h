#pragma once

#include <QRectF>
#include <QSGRenderNode>
#include <functional>

class QPainter;
class QQuickWindow;

namespace tonikey::ui {

// For Qt Quick's software renderer, which draws no custom geometry: a node that paints its
// item's picture with the renderer's own painter, into the part of the window being repainted.
class PaintedNode : public QSGRenderNode {
public:
    using Paint = std::function<void(QPainter &)>;

    explicit PaintedNode(QQuickWindow *window) : window_(window) {}

    // What the node paints, in item coordinates within `bounds`; repainted from the next frame.
    void setPaint(const QRectF &bounds, Paint paint);

    void render(const RenderState *state) override;
    StateFlags changedStates() const override { return {}; }
    RenderingFlags flags() const override { return BoundedRectRendering; }
    QRectF rect() const override { return bounds_; }

private:
    QQuickWindow *window_;
    QRectF bounds_;
    Paint paint_;
};

} // namespace tonikey::ui
