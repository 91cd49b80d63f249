#include "ui/color_mesh.h"

#include <QSGGeometryNode>
#include <QSGVertexColorMaterial>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace tonikey::ui {

quint32 ColorMesh::vertex(QPointF at, const QColor &color, float alpha) {
    const float a = std::clamp(color.alphaF() * alpha, 0.0f, 1.0f);
    const auto byte = [](float v) { return uchar(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    QSGGeometry::ColoredPoint2D v;
    v.set(float(at.x()), float(at.y()), byte(color.redF() * a), byte(color.greenF() * a),
          byte(color.blueF() * a), byte(a));
    vertices_.push_back(v);
    return quint32(vertices_.size() - 1);
}

void ColorMesh::triangle(quint32 a, quint32 b, quint32 c) {
    indices_.insert(indices_.end(), {a, b, c});
}

void ColorMesh::line(quint32 a, quint32 b) {
    indices_.insert(indices_.end(), {a, b});
}

QSGGeometryNode *ColorMesh::node(QSGGeometryNode *old) const {
    if (empty()) {
        delete old;
        return nullptr;
    }
    // Short indices where they reach: half the index data to upload and to keep.
    const auto indexType =
        vertices_.size() <= 0xffff ? QSGGeometry::UnsignedShortType : QSGGeometry::UnsignedIntType;
    QSGGeometryNode *node = old;
    if (!node || node->geometry()->indexType() != indexType) {
        auto *geometry =
            new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), 0, 0, indexType);
        geometry->setDrawingMode(mode_);
        geometry->setLineWidth(1);
        if (!node)
            node = new QSGGeometryNode;
        node->setGeometry(geometry);
        node->setFlag(QSGNode::OwnsGeometry);
    }
    if (!node->material()) {
        auto *material = new QSGVertexColorMaterial;
        material->setFlag(QSGMaterial::Blending);
        node->setMaterial(material);
        node->setFlag(QSGNode::OwnsMaterial);
    }
    QSGGeometry *geometry = node->geometry();
    geometry->allocate(int(vertices_.size()), int(indices_.size()));
    std::copy(vertices_.begin(), vertices_.end(), geometry->vertexDataAsColoredPoint2D());
    if (indexType == QSGGeometry::UnsignedShortType)
        std::copy(indices_.begin(), indices_.end(), geometry->indexDataAsUShort());
    else
        std::copy(indices_.begin(), indices_.end(), geometry->indexDataAsUInt());
    node->markDirty(QSGNode::DirtyGeometry);
    return node;
}

std::vector<QPointF> roundedOutline(const QRectF &rect, qreal radius, int stepsPerCorner) {
    const qreal r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
    // Corner centres clockwise from the top right, each with the angle its arc starts at.
    const std::array<std::pair<QPointF, qreal>, 4> corners{{
        {{rect.right() - r, rect.top() + r}, -90},
        {{rect.right() - r, rect.bottom() - r}, 0},
        {{rect.left() + r, rect.bottom() - r}, 90},
        {{rect.left() + r, rect.top() + r}, 180},
    }};
    std::vector<QPointF> points;
    points.reserve(std::size_t(4 * (stepsPerCorner + 1)));
    for (const auto &[centre, start] : corners) {
        for (int i = 0; i <= stepsPerCorner; ++i) {
            const qreal angle = (start + 90.0 * i / stepsPerCorner) * std::numbers::pi / 180;
            points.emplace_back(centre.x() + r * std::cos(angle), centre.y() + r * std::sin(angle));
        }
    }
    return points;
}

} // namespace tonikey::ui
