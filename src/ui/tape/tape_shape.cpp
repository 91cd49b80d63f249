#include "ui/tape/tape_shape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tonikey::ui {

std::vector<QPointF> roundedBoxOutline(QSizeF size, double radius, int cornerSteps) {
    const double w = size.width();
    const double h = size.height();
    const double r = std::clamp(std::min({radius, w / 2, h / 2}), 0.0, radius);
    std::vector<QPointF> outline;
    outline.reserve(4 * (cornerSteps + 1));
    // Centres of the corners' circles, clockwise from the top left, and where each arc starts.
    const QPointF centres[] = {{r, r}, {w - r, r}, {w - r, h - r}, {r, h - r}};
    for (int corner = 0; corner < 4; ++corner) {
        for (int k = 0; k <= cornerSteps; ++k) {
            const double a =
                std::numbers::pi * (1 + corner / 2.0) + std::numbers::pi / 2 * k / cornerSteps;
            outline.emplace_back(centres[corner].x() + r * std::cos(a),
                                 centres[corner].y() + r * std::sin(a));
        }
    }
    return outline;
}

namespace {

// Keeps the part of a convex polygon on one side of an axis-parallel line: x (or y, when
// `vertical` is false) at least `bound`, or at most when `below` is set.
std::vector<QPointF> clipBy(const std::vector<QPointF> &in, bool vertical, double bound,
                            bool below) {
    const auto along = [vertical](const QPointF &p) { return vertical ? p.x() : p.y(); };
    const auto inside = [&](const QPointF &p) {
        return below ? along(p) <= bound : along(p) >= bound;
    };
    std::vector<QPointF> out;
    out.reserve(in.size() + 2);
    for (std::size_t i = 0; i < in.size(); ++i) {
        const QPointF &a = in[i];
        const QPointF &b = in[(i + 1) % in.size()];
        const bool aIn = inside(a);
        if (aIn)
            out.push_back(a);
        if (aIn != inside(b)) {
            const double t = (bound - along(a)) / (along(b) - along(a));
            const QPointF cross = a + t * (b - a);
            out.push_back(vertical ? QPointF(bound, cross.y()) : QPointF(cross.x(), bound));
        }
    }
    return out;
}

bool contains(const std::vector<QPointF> &outline, const QPointF &p) {
    // Clockwise in screen coordinates: every edge has the inside on its right.
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const QPointF &a = outline[i];
        const QPointF &b = outline[(i + 1) % outline.size()];
        const double cross = (b.x() - a.x()) * (p.y() - a.y()) - (b.y() - a.y()) * (p.x() - a.x());
        if (cross < -1e-9)
            return false;
    }
    return true;
}

} // namespace

std::vector<CutVertex> cutToOutline(const std::vector<QPointF> &outline, const QRectF &target,
                                    const QRectF &texRect) {
    const QRectF t = target.normalized();
    if (outline.size() < 3 || t.isEmpty())
        return {};
    const auto texAt = [&](const QPointF &p) {
        return QPointF(texRect.left() + (p.x() - t.left()) / t.width() * texRect.width(),
                       texRect.top() + (p.y() - t.top()) / t.height() * texRect.height());
    };
    std::vector<QPointF> polygon;
    if (contains(outline, t.topLeft()) && contains(outline, t.topRight()) &&
        contains(outline, t.bottomRight()) && contains(outline, t.bottomLeft())) {
        polygon = {t.topLeft(), t.topRight(), t.bottomRight(), t.bottomLeft()};
    } else {
        polygon = clipBy(outline, true, t.left(), false);
        polygon = clipBy(polygon, true, t.right(), true);
        polygon = clipBy(polygon, false, t.top(), false);
        polygon = clipBy(polygon, false, t.bottom(), true);
        if (polygon.size() < 3)
            return {};
    }
    // A convex polygon as a strip: from its first vertex, alternately one step on and one back.
    std::vector<CutVertex> strip;
    strip.reserve(polygon.size());
    std::size_t front = 0;
    std::size_t back = polygon.size() - 1;
    strip.push_back({polygon[front], texAt(polygon[front])});
    ++front;
    bool forward = true;
    while (front <= back) {
        const QPointF &p = forward ? polygon[front++] : polygon[back--];
        strip.push_back({p, texAt(p)});
        forward = !forward;
    }
    return strip;
}

} // namespace tonikey::ui
