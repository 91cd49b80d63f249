#include "ui/soft_glow.h"

#include "ui/color_mesh.h"
#include "ui/repaint.h"

#include <QSGGeometryNode>
#include <algorithm>
#include <cmath>

namespace tonikey::ui {

namespace {

constexpr int stepsPerCorner = 6;

} // namespace

SoftGlow::SoftGlow(QQuickItem *parent) : QQuickItem(parent) {
    setFlag(ItemHasContents);
    repaintOnPropertyChanges(this);
}

int SoftGlow::layerCount(qreal spread) {
    return std::clamp(static_cast<int>(std::lround(spread)), 4, 14);
}

float SoftGlow::layerAlpha(const QColor &color, int layers, qreal step) {
    // Each layer carries a share of the colour; where they overlap they compose like paint.
    const float layer = std::min(1.0f, color.alphaF() * 2.2f / static_cast<float>(layers));
    return 1.0f - std::pow(1.0f - layer, static_cast<float>(std::clamp(step, 0.0, qreal(layers))));
}

void SoftGlow::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) {
    if (newGeometry.size() != oldGeometry.size())
        update();
    QQuickItem::geometryChange(newGeometry, oldGeometry);
}

QSGNode *SoftGlow::updatePaintNode(QSGNode *old, UpdatePaintNodeData *) {
    auto *node = static_cast<QSGGeometryNode *>(old);
    const QRectF core = boundingRect().adjusted(m_spread, m_spread, -m_spread, -m_spread);
    ColorMesh mesh(QSGGeometry::DrawTriangles);
    if (m_spread <= 0 || core.width() < 0 || core.height() < 0 || m_color.alpha() == 0)
        return mesh.node(node);

    // Outlines from the outer edge inwards, one per layer, joined point by point; the opacity
    // between them is interpolated, a smooth form of the layers' steps.
    const int layers = layerCount(m_spread);
    QColor opaque = m_color;
    opaque.setAlphaF(1);
    const int perOutline = 4 * (stepsPerCorner + 1);
    for (int j = 0; j <= layers; ++j) {
        const qreal grow = m_spread * (1.0 - static_cast<qreal>(j) / layers);
        const QRectF r = core.adjusted(-grow, -grow, grow, grow);
        const float alpha =
            j == 0 ? 0.0f : layerAlpha(m_color, layers, std::min(j + 0.5, qreal(layers)));
        for (const QPointF &p : roundedOutline(r, m_cornerRadius + grow, stepsPerCorner))
            mesh.vertex(p, opaque, alpha);
        if (j == 0)
            continue;
        const int outer = (j - 1) * perOutline;
        const int inner = j * perOutline;
        for (int k = 0; k < perOutline; ++k) {
            const int next = (k + 1) % perOutline;
            mesh.triangle(quint32(outer + k), quint32(outer + next), quint32(inner + k));
            mesh.triangle(quint32(inner + k), quint32(outer + next), quint32(inner + next));
        }
    }
    const int innermost = layers * perOutline;
    const quint32 centre =
        mesh.vertex(core.center(), opaque, layerAlpha(m_color, layers, qreal(layers)));
    for (int k = 0; k < perOutline; ++k)
        mesh.triangle(centre, quint32(innermost + k), quint32(innermost + (k + 1) % perOutline));
    return mesh.node(node);
}

} // namespace tonikey::ui
