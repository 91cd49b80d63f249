#pragma once

#include <QList>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace tonikey::ui {

// The points of the trend line in its 300 × 74 drawing: entry i of n at x = i / max(1, n − 1) ×
// 300 and y = 70 − accuracy × 64, so accuracy 1 lies at 6 and 0 at 70.
QList<QPointF> trendPoints(const QList<qreal> &accuracies);

// The recent accuracy as an amber line over a fading area, drawn in a 300 × 74 box scaled to fit
// the item with its proportions kept and centred. Painted once per change.
class TrendChart : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<qreal> values READ values WRITE setValues NOTIFY valuesChanged)

public:
    static constexpr qreal boxWidth = 300;
    static constexpr qreal boxHeight = 74;

    explicit TrendChart(QQuickItem *parent = nullptr);

    QList<qreal> values() const { return values_; }
    void setValues(const QList<qreal> &values);
    void paint(QPainter *painter) override;

signals:
    void valuesChanged();

private:
    QList<qreal> values_;
};

} // namespace tonikey::ui
