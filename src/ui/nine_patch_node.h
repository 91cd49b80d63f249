#pragma once

#include <QSGGeometry>
#include <QSGGeometryNode>
#include <QSGTextureMaterial>
#include <array>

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

} // namespace tonikey::ui
