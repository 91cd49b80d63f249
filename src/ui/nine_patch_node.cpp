#include "ui/nine_patch_node.h"

#include <QSGTexture>

namespace tonikey::ui {

NinePatchNode::NinePatchNode()
    : geometry_(QSGGeometry::defaultAttributes_TexturedPoint2D(), 16, 54,
                QSGGeometry::UnsignedShortType) {
    geometry_.setDrawingMode(QSGGeometry::DrawTriangles);
    quint16 *index = geometry_.indexDataAsUShort();
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const auto tl = quint16(row * 4 + col);
            for (const quint16 i : {tl, quint16(tl + 1), quint16(tl + 4), quint16(tl + 1),
                                    quint16(tl + 5), quint16(tl + 4)})
                *index++ = i;
        }
    }
    setGeometry(&geometry_);
    material_.setFlag(QSGMaterial::Blending);
    material_.setFiltering(QSGTexture::Linear);
    material_.setHorizontalWrapMode(QSGTexture::ClampToEdge);
    material_.setVerticalWrapMode(QSGTexture::ClampToEdge);
    setMaterial(&material_);
}

void NinePatchNode::setTexture(QSGTexture *texture) {
    if (material_.texture() == texture)
        return;
    material_.setTexture(texture);
    markDirty(DirtyMaterial);
}

void NinePatchNode::place(const std::array<qreal, 4> &xs, const std::array<qreal, 4> &ys,
                          const std::array<qreal, 4> &us, const std::array<qreal, 4> &vs) {
    const QRectF sub = material_.texture()->normalizedTextureSubRect();
    QSGGeometry::TexturedPoint2D *v = geometry_.vertexDataAsTexturedPoint2D();
    for (std::size_t row = 0; row < 4; ++row) {
        for (std::size_t col = 0; col < 4; ++col) {
            v++->set(float(xs[col]), float(ys[row]), float(sub.left() + us[col] * sub.width()),
                     float(sub.top() + vs[row] * sub.height()));
        }
    }
    markDirty(DirtyGeometry);
}

} // namespace tonikey::ui
