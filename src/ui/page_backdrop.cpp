#include "ui/page_backdrop.h"

#include "ui/color_mesh.h"
#include "ui/painted_node.h"
#include "ui/repaint.h"

#include <QLineF>
#include <QPainter>
#include <QQuickWindow>
#include <QRadialGradient>
#include <QSGGeometryNode>
#include <QSGRendererInterface>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace tonikey::ui {

namespace {

constexpr int glowSegments = 96;
// How far a grid line's interpolated fade may stray from the exact one: a twentieth of a level
// of the product's faint grid.
constexpr float maxGridFadeError = 0.005f;

// A radial glow: full colour at the centre, 45 % at 0.45 of the radius, gone at the rim.
void addGlow(ColorMesh &mesh, QPointF centre, qreal radius, const QColor &colour) {
    const quint32 middle = mesh.vertex(centre, colour);
    const int first = mesh.vertexCount();
    for (int i = 0; i < glowSegments; ++i) {
        const qreal angle = 2 * std::numbers::pi * i / glowSegments;
        const QPointF direction(std::cos(angle), std::sin(angle));
        mesh.vertex(centre + direction * radius * 0.45, colour, 0.45f);
        mesh.vertex(centre + direction * radius, colour, 0.0f);
    }
    for (int i = 0; i < glowSegments; ++i) {
        const auto inner = quint32(first + 2 * i);
        const auto outer = quint32(inner + 1);
        const auto nextInner = quint32(first + 2 * ((i + 1) % glowSegments));
        const auto nextOuter = quint32(nextInner + 1);
        mesh.triangle(middle, inner, nextInner);
        mesh.triangle(inner, outer, nextInner);
        mesh.triangle(nextInner, outer, nextOuter);
    }
}

// What the backdrop looks like at a size.
struct BackdropLook {
    QSizeF size;
    QColor top, bottom, warm, cool, grid;
    int gridStep = 0;
};

QRadialGradient glowGradient(QPointF centre, qreal radius, const QColor &colour) {
    QRadialGradient gradient(centre, radius);
    QColor faded = colour;
    faded.setAlphaF(colour.alphaF() * 0.45f);
    QColor gone = colour;
    gone.setAlpha(0);
    gradient.setColorAt(0, colour);
    gradient.setColorAt(0.45, faded);
    gradient.setColorAt(1, gone);
    return gradient;
}

// The software renderer draws no custom geometry: there the backdrop is painted by the same
// rules.
void paintBackdrop(QPainter &painter, const BackdropLook &look) {
    const qreal w = look.size.width();
    const qreal h = look.size.height();
    const QRectF all(0, 0, w, h);
    painter.setRenderHint(QPainter::Antialiasing, false);
    QLinearGradient fill(0, 0, 0, h);
    fill.setColorAt(0, look.top);
    fill.setColorAt(1, look.bottom);
    painter.fillRect(all, fill);
    const qreal reach = std::max(w, h);
    const auto glow = [&](QPointF centre, qreal radius, const QColor &colour) {
        if (!colour.isValid())
            return;
        const QRectF square(centre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));
        painter.fillRect(square.intersected(all), glowGradient(centre, radius, colour));
    };
    glow({w * 0.86, h * 0.02}, reach * 0.55, look.warm);
    glow({w * 0.08, h * 0.98}, reach * 0.5, look.cool);
    if (!look.grid.isValid() || look.grid.alpha() == 0 || look.gridStep < 4)
        return;
    // The fade of PageBackdrop::gridFade, as a gradient the lines are drawn with.
    QRadialGradient fade(QPointF(w / 2, h * 0.4), reach * 0.62);
    for (const qreal at : {0.0, 0.6, 1.0}) {
        QColor colour = look.grid;
        colour.setAlphaF(look.grid.alphaF() * PageBackdrop::gridFade(at));
        fade.setColorAt(at, colour);
    }
    // Each line one device pixel wide, as the scene graph draws it, and filled as a rectangle:
    // a stroked line with a gradient leaves the painter's fast paths.
    const QBrush brush(fade);
    const qreal thin = 1 / painter.device()->devicePixelRatio();
    const qreal offset = 0.5 - thin / 2;
    for (qreal x = look.gridStep; x < w; x += look.gridStep)
        painter.fillRect(QRectF(x + offset, 0, thin, h), brush);
    for (qreal y = look.gridStep; y < h; y += look.gridStep)
        painter.fillRect(QRectF(0, y + offset, w, thin), brush);
}

} // namespace

PageBackdrop::PageBackdrop(QQuickItem *parent) : QQuickItem(parent) {
    setFlag(ItemHasContents);
    // The glows reach past the page; they end at its edges.
    setClip(true);
    repaintOnPropertyChanges(this);
}

float PageBackdrop::gridFade(qreal distance) {
    if (distance >= 1)
        return 0;
    if (distance <= 0.6)
        return float(1.0 - 0.5 * distance / 0.6);
    return float(0.5 * (1.0 - distance) / 0.4);
}

void PageBackdrop::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) {
    if (newGeometry.size() != oldGeometry.size())
        update();
    QQuickItem::geometryChange(newGeometry, oldGeometry);
}

QSGNode *PageBackdrop::updatePaintNode(QSGNode *old, UpdatePaintNodeData *) {
    const qreal w = width();
    const qreal h = height();
    if (w <= 0 || h <= 0) {
        delete old;
        return nullptr;
    }
    if (window() &&
        window()->rendererInterface()->graphicsApi() == QSGRendererInterface::Software) {
        auto *painted = old ? static_cast<PaintedNode *>(old) : new PaintedNode(window());
        const BackdropLook look{{w, h}, m_top, m_bottom, m_warm, m_cool, m_grid, m_gridStep};
        painted->setPaint({0, 0, w, h}, [look](QPainter &p) { paintBackdrop(p, look); });
        return painted;
    }
    // One node for the gradient and the glows, one for the grid's lines.
    QSGNode *root = old ? old : new QSGNode;
    auto *fillNode = static_cast<QSGGeometryNode *>(root->firstChild());
    auto *gridNode = fillNode ? static_cast<QSGGeometryNode *>(fillNode->nextSibling()) : nullptr;
    if (fillNode)
        root->removeChildNode(fillNode);
    if (gridNode)
        root->removeChildNode(gridNode);

    ColorMesh fill(QSGGeometry::DrawTriangles);
    const quint32 topLeft = fill.vertex({0, 0}, m_top);
    const quint32 topRight = fill.vertex({w, 0}, m_top);
    const quint32 bottomLeft = fill.vertex({0, h}, m_bottom);
    const quint32 bottomRight = fill.vertex({w, h}, m_bottom);
    fill.triangle(topLeft, topRight, bottomLeft);
    fill.triangle(bottomLeft, topRight, bottomRight);
    const qreal reach = std::max(w, h);
    if (m_warm.isValid())
        addGlow(fill, {w * 0.86, h * 0.02}, reach * 0.55, m_warm);
    if (m_cool.isValid())
        addGlow(fill, {w * 0.08, h * 0.98}, reach * 0.5, m_cool);
    root->appendChildNode(fill.node(fillNode));

    // The grid is strongest in the middle and gone at the edges. Each line runs through points
    // where the fade is given exactly and is interpolated between them; a crossing becomes a
    // point only where interpolating past it would be off by more than a trace of the fade, so
    // a window-wide grid stays a few hundred points (its buffers are kept and reused by the
    // renderer at their largest size, for every batch the renderer ever builds).
    ColorMesh grid(QSGGeometry::DrawLines);
    if (m_grid.isValid() && m_grid.alpha() > 0 && m_gridStep >= 4) {
        const QPointF middle(w / 2, h * 0.4);
        const qreal fadeRadius = reach * 0.62;
        const auto fadeAt = [&](QPointF at) {
            const QPointF off = at - middle;
            return gridFade(std::hypot(off.x(), off.y()) / fadeRadius);
        };
        // Centred across the pixels and running from edge to edge along them, so that a
        // one-pixel line covers exactly one column or row and each pixel of it once.
        const auto addLine = [&](QPointF from, QPointF along, qreal length, QPointF centring) {
            std::vector<QPointF> stops;
            for (qreal v = 0; v < length; v += m_gridStep)
                stops.push_back(from + along * v);
            stops.push_back(from + along * length);
            std::vector<float> fades(stops.size());
            std::transform(stops.begin(), stops.end(), fades.begin(), fadeAt);
            const auto keeps = [&](std::size_t first, std::size_t last) {
                const qreal span = QLineF(stops[first], stops[last]).length();
                for (std::size_t k = first + 1; k < last; ++k) {
                    const qreal t = QLineF(stops[first], stops[k]).length() / span;
                    const qreal straight = fades[first] + (fades[last] - fades[first]) * t;
                    if (std::abs(straight - fades[k]) > maxGridFadeError)
                        return false;
                }
                return true;
            };
            quint32 previous = grid.vertex(stops[0] + centring, m_grid, fades[0]);
            for (std::size_t first = 0; first + 1 < stops.size();) {
                std::size_t last = first + 1;
                while (last + 1 < stops.size() && keeps(first, last + 1))
                    ++last;
                const quint32 next = grid.vertex(stops[last] + centring, m_grid, fades[last]);
                grid.line(previous, next);
                previous = next;
                first = last;
            }
        };
        for (qreal x = m_gridStep; x < w; x += m_gridStep)
            addLine({x, 0}, {0, 1}, h, {0.5, 0});
        for (qreal y = m_gridStep; y < h; y += m_gridStep)
            addLine({0, y}, {1, 0}, w, {0, 0.5});
    }
    if (QSGGeometryNode *lines = grid.node(gridNode))
        root->appendChildNode(lines);
    return root;
}

} // namespace tonikey::ui
