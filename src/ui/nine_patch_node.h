#pragma once

#include <QSGGeometry>
#include <QSGGeometryNode>
#include <QSGTextureMaterial>
#include <array>

class QQuickWindow;
class QSGImageNode;
class QSGTexture;

namespace tonikey::ui {

// Nine pieces of one picture in sixteen vertices: the corners as painted, the edges and the
// middle stretched. Pictures in the window's atlas share its texture, so neighbouring nodes of
// one kind are drawn together.
class NinePatchNode : public QSGGeometryNode {
public:
    NinePatchNode();

    void setTexture(QSGTexture *texture);
    // The four columns and rows in the item (logical pixels) and the same lines in the picture,
    // as fractions of it.
    void place(const std::array<qreal, 4> &xs, const std::array<qreal, 4> &ys,
               const std::array<qreal, 4> &us, const std::array<qreal, 4> &vs);

private:
    QSGGeometry geometry_;
    QSGTextureMaterial material_;
    QSGOpaqueTextureMaterial opaqueMaterial_;
};

// The same nine pieces as nine image nodes, for Qt Quick's software renderer, which draws no
// custom geometry. It puts each picture on whole pixels by itself, so the lines given should be
// on whole pixels of the window for the pieces to meet.
class NineImageNode : public QSGNode {
public:
    explicit NineImageNode(QQuickWindow *window);

    // `rect` (item coordinates) grown out to whole logical pixels of the window, where the item's
    // own (0, 0) is at `origin`: as the software renderer places its own rectangles.
    static QRectF onWholePixels(const QRectF &rect, QPointF origin);

    // As NinePatchNode::place, over `texture`.
    void place(QSGTexture *texture, const std::array<qreal, 4> &xs, const std::array<qreal, 4> &ys,
               const std::array<qreal, 4> &us, const std::array<qreal, 4> &vs);

private:
    std::array<QSGImageNode *, 9> pieces_{};
};

} // namespace tonikey::ui
