/*
 * Turns a list of accuracies into a glowing line chart inside a QML item. Setting new values
 * stores them and schedules a repaint; painting then maps them to points in a fixed box, fits that
 * box into the item and draws area, glow and line in box units.
 */
#include "ui/screens/progresso/trend_chart.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace tonikey::ui {

namespace {

const QColor amber(0xff, 0xb5, 0x47);

} // namespace

QList<QPointF> trendPoints(const QList<qreal> &accuracies) {
    QList<QPointF> points;
    // Dividing by at least 1 keeps a single entry from dividing by zero; it lands at x = 0. Three
    // entries 0.5, 0.75 and 1 give (0, 38), (150, 22) and (300, 6).
    const qreal last = std::max<qreal>(1, qreal(accuracies.size() - 1));
    for (qsizetype i = 0; i < accuracies.size(); ++i)
        points << QPointF(qreal(i) / last * TrendChart::boxWidth, 70 - accuracies[i] * 64);
    return points;
}

TrendChart::TrendChart(QQuickItem *parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void TrendChart::setValues(const QList<qreal> &values) {
    if (values == values_)
        return;
    values_ = values;
    emit valuesChanged();
    update();
}

void TrendChart::paint(QPainter *painter) {
    const QList<QPointF> points = trendPoints(values_);
    if (points.size() < 2 || width() <= 0 || height() <= 0)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    // An item of 600 × 74 gets scale min(2, 1) = 1 and its drawing is shifted right by 150.
    const qreal scale = std::min(width() / boxWidth, height() / boxHeight);
    painter->translate((width() - boxWidth * scale) / 2, (height() - boxHeight * scale) / 2);
    painter->scale(scale, scale);

    QPainterPath line(points.first());
    for (qsizetype i = 1; i < points.size(); ++i)
        line.lineTo(points[i]);

    QPainterPath area = line;
    // With two points or more the line ends at x = 300, so these corners close the area straight
    // down.
    area.lineTo(boxWidth, boxHeight);
    area.lineTo(0, boxHeight);
    area.closeSubpath();
    QLinearGradient fill(0, 0, 0, boxHeight);
    QColor top = amber;
    top.setAlphaF(0.35f);
    QColor bottom = amber;
    bottom.setAlphaF(0);
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    painter->fillPath(area, fill);

    // The glow: wider strokes of the same line, fainter the wider.
    for (const auto &[width, alpha] : {std::pair{9.0, 0.06}, {6.0, 0.10}, {4.0, 0.16}}) {
        QColor glow = amber;
        glow.setAlphaF(float(alpha));
        painter->strokePath(line, QPen(glow, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    painter->strokePath(line, QPen(amber, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

} // namespace tonikey::ui
