/*
 * Draws a picture as a three by three grid whose lines the caller supplies, in two forms that take
 * the same lines. One node builds a single indexed mesh and moves its vertices; the other spreads
 * the lines over nine child image nodes. In the mesh form the texture must be set before the lines
 * are placed, because texture coordinates depend on where the picture lies within it.
 */
#include "ui/nine_patch_node.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

namespace tonikey::ui {

NinePatchNode::NinePatchNode()
    : geometry_(QSGGeometry::defaultAttributes_TexturedPoint2D(), 16, 28,
                QSGGeometry::UnsignedShortType) {
    // One strip down the three rows, joined by repeated vertices: image nodes are strips too, so
    // these share their pipeline (and the rasteriser's compiled shaders) instead of needing one
    // of their own for a triangle list.
    geometry_.setDrawingMode(QSGGeometry::DrawTriangleStrip);
    quint16 *index = geometry_.indexDataAsUShort();
    // Each row needs 8 indices and each of the two joins 2 more, which makes the 28 reserved
    // above. Row 0 writes 0 4 1 5 2 6 3 7; the join adds 7 4 before row 1 starts with 4 8, and the
    // repeated vertices give triangles without area, so nothing is drawn between the rows.
    for (int row = 0; row < 3; ++row) {
        if (row > 0) {
            *index++ = quint16(row * 4 + 3);
            *index++ = quint16(row * 4);
        }
        for (int col = 0; col < 4; ++col) {
            *index++ = quint16(row * 4 + col);
            *index++ = quint16(row * 4 + 4 + col);
        }
    }
    // The node only points at its members here and is not told to own them, so they must not be
    // deleted separately.
    setGeometry(&geometry_);
    // As an image node does: the material without an opacity factor wherever the node is drawn
    // at full opacity.
    for (QSGOpaqueTextureMaterial *material :
         {static_cast<QSGOpaqueTextureMaterial *>(&material_), &opaqueMaterial_}) {
        // Needed on the opaque material too: it leaves out the node's opacity, but the picture's
        // own transparent pixels still have to blend.
        material->setFlag(QSGMaterial::Blending);
        material->setFiltering(QSGTexture::Linear);
        material->setHorizontalWrapMode(QSGTexture::ClampToEdge);
        material->setVerticalWrapMode(QSGTexture::ClampToEdge);
    }
    setMaterial(&material_);
    setOpaqueMaterial(&opaqueMaterial_);
}

void NinePatchNode::setTexture(QSGTexture *texture) {
    // Both materials are changed together, so looking at one is enough.
    if (material_.texture() == texture)
        return;
    material_.setTexture(texture);
    opaqueMaterial_.setTexture(texture);
    markDirty(DirtyMaterial);
}

void NinePatchNode::place(const std::array<qreal, 4> &xs, const std::array<qreal, 4> &ys,
                          const std::array<qreal, 4> &us, const std::array<qreal, 4> &vs) {
    // The picture may fill only part of an atlas. If it starts at 0.25 and is 0.5 wide, the
    // fraction 0.2 becomes 0.25 + 0.2 * 0.5 = 0.35. A new texture may lie elsewhere, so place
    // again after changing it.
    const QRectF sub = material_.texture()->normalizedTextureSubRect();
    QSGGeometry::TexturedPoint2D *v = geometry_.vertexDataAsTexturedPoint2D();
    for (std::size_t row = 0; row < 4; ++row) {
        // Vertices go row by row, four to a row, the order the indices rely on.
        for (std::size_t col = 0; col < 4; ++col) {
            v++->set(float(xs[col]), float(ys[row]), float(sub.left() + us[col] * sub.width()),
                     float(sub.top() + vs[row] * sub.height()));
        }
    }
    markDirty(DirtyGeometry);
}

NineImageNode::NineImageNode(QQuickWindow *window) {
    for (auto &piece : pieces_) {
        piece = window->createImageNode();
        piece->setFiltering(QSGTexture::Linear);
        // As children the pieces are deleted with this node; the array merely refers to them.
        appendChildNode(piece);
    }
}

QRectF NineImageNode::onWholePixels(const QRectF &rect, QPointF origin) {
    // Rounding happens in window coordinates, then the origin is taken off again. With the origin
    // at 0.3, a rect from 1.5 to 3.5 spans 1.8 to 3.8, grows to 1 to 4, and returns as 0.7 with
    // width 3.
    const QRect aligned = QRectF(origin + rect.topLeft(), rect.size()).toAlignedRect();
    return {QPointF(aligned.topLeft()) - origin, QSizeF(aligned.size())};
}

void NineImageNode::place(QSGTexture *texture, const std::array<qreal, 4> &xs,
                          const std::array<qreal, 4> &ys, const std::array<qreal, 4> &us,
                          const std::array<qreal, 4> &vs) {
    const QSizeF pixels = texture->textureSize();
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t col = 0; col < 3; ++col) {
            QSGImageNode *piece = pieces_[row * 3 + col];
            piece->setTexture(texture);
            piece->setRect(QRectF(QPointF(xs[col], ys[row]), QPointF(xs[col + 1], ys[row + 1])));
            // Image nodes take their source in pixels, not fractions: 0.25 of a picture 64 pixels
            // wide is 16.
            piece->setSourceRect(
                QRectF(QPointF(us[col] * pixels.width(), vs[row] * pixels.height()),
                       QPointF(us[col + 1] * pixels.width(), vs[row + 1] * pixels.height())));
        }
    }
}

} // namespace tonikey::ui
