#pragma once

#include <QColor>
#include <QPointF>
#include <QSGGeometry>
#include <vector>

class QSGGeometryNode;

namespace tonikey::ui {

// Triangles or lines whose colour is interpolated between their vertices: gradients, glows and
// grids drawn by the scene graph itself, with no image to paint or upload.
class ColorMesh {
public:
    explicit ColorMesh(QSGGeometry::DrawingMode mode) : mode_(mode) {}

    // `alpha` scales the colour's own opacity; colours are stored premultiplied, as the scene
    // graph blends them.
    quint32 vertex(QPointF at, const QColor &color, float alpha = 1.0f);
    void index(quint32 i) { indices_.push_back(i); }
    void triangle(quint32 a, quint32 b, quint32 c);
    void line(quint32 a, quint32 b);
    int vertexCount() const { return int(vertices_.size()); }
    bool empty() const { return indices_.empty(); }

    // A node drawing the mesh, or nullptr when it is empty; `old` is reused when given.
    QSGGeometryNode *node(QSGGeometryNode *old) const;

private:
    QSGGeometry::DrawingMode mode_;
    std::vector<QSGGeometry::ColoredPoint2D> vertices_;
    std::vector<quint32> indices_;
};

// The corner points of a rounded rectangle, clockwise from the top right corner, the same count
// for every radius so that outlines of different sizes can be joined point by point.
std::vector<QPointF> roundedOutline(const QRectF &rect, qreal radius, int stepsPerCorner);

} // namespace tonikey::ui
