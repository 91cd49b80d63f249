#include "ui/ring_arc.h"

#include "ui/repaint.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace tonikey::ui {

namespace {

double wrapHue(double hue) {
    const double h = std::fmod(hue, 360.0);
    return h < 0 ? h + 360.0 : h;
}

QColor hsl(double hue, double lightness, double alpha = 1.0) {
    return QColor::fromHslF(static_cast<float>(wrapHue(hue) / 360.0), 1.0f,
                            static_cast<float>(lightness), static_cast<float>(alpha));
}

} // namespace

double RingGeometry::clampedValue(double value) {
    if (std::isnan(value))
        return 0;
    return std::clamp(value, 0.0, 1.0);
}

double RingGeometry::sweepDegrees(double value) {
    return 360.0 * clampedValue(value);
}

double RingGeometry::radius(double size, double stroke) {
    return std::max(0.0, (size - stroke) / 2);
}

QColor RingGeometry::gradientStart(double hue) {
    return hsl(hue, 0.75);
}
QColor RingGeometry::gradientEnd(double hue) {
    return hsl(hue - 18, 0.58);
}
QColor RingGeometry::glow(double hue) {
    return hsl(hue, 0.60, 0.60);
}

RingArc::RingArc(QQuickItem *parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    repaintOnPropertyChanges(this);
}

void RingArc::paint(QPainter *p) {
    const double size = std::min(width(), height()) - 2 * m_margin;
    const double r = RingGeometry::radius(size, m_stroke);
    if (r <= 0)
        return;
    p->setRenderHint(QPainter::Antialiasing);
    const QPointF centre(width() / 2, height() / 2);
    const QRectF circle(centre.x() - r, centre.y() - r, 2 * r, 2 * r);

    QPen track(m_track, m_stroke);
    p->setPen(track);
    p->setBrush(Qt::NoBrush);
    p->drawEllipse(circle);

    const double sweep = RingGeometry::sweepDegrees(m_value);
    if (sweep <= 0)
        return;
    QPainterPath arc;
    arc.arcMoveTo(circle, 90);
    arc.arcTo(circle, 90, -sweep);

    const bool hued = m_hue >= 0;
    if (hued && m_glowing) {
        QColor g = RingGeometry::glow(m_hue);
        const int layers = 5;
        for (int i = layers; i >= 1; --i) {
            QColor c = g;
            c.setAlphaF(g.alphaF() * 0.22f);
            QPen pen(c, m_stroke + 2.2 * i, Qt::SolidLine, Qt::RoundCap);
            p->setPen(pen);
            p->drawPath(arc);
        }
    }
    QPen pen(Qt::SolidLine);
    pen.setWidthF(m_stroke);
    pen.setCapStyle(Qt::RoundCap);
    if (hued) {
        QLinearGradient diagonal(circle.topLeft(), circle.bottomRight());
        diagonal.setColorAt(0, RingGeometry::gradientStart(m_hue));
        diagonal.setColorAt(1, RingGeometry::gradientEnd(m_hue));
        pen.setBrush(diagonal);
    } else {
        pen.setColor(m_color);
    }
    p->setPen(pen);
    p->drawPath(arc);
}

} // namespace tonikey::ui
