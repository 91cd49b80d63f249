#pragma once

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace tonikey::ui {

// The border of a RoundedBox, written as a Rectangle's is (`border.color`, `border.width`). As
// with a Rectangle, a border shows once either is set, 1 pixel wide unless told otherwise.
class BoxBorder : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(qreal width READ width WRITE setWidth NOTIFY changed)

public:
    using QObject::QObject;
    QColor color() const { return color_; }
    qreal width() const { return width_; }
    void setColor(const QColor &color);
    void setWidth(qreal width);
    // The width drawn: none until the border is written to.
    qreal drawnWidth() const { return set_ ? width_ : 0; }

signals:
    void changed();

private:
    QColor color_{Qt::black};
    qreal width_ = 1;
    bool set_ = false;
};

// A filled, rounded box with an optional border, for cards, tiles, key caps and badges: what a
// Rectangle with a radius draws, at a fraction of its cost. It is nine stretched pieces of one
// small picture of its corners and edges, shared by every box of the same look in the window:
// sixteen vertices however large the box, where a Rectangle's antialiased rounded corners take
// about a hundred, and boxes beside each other are drawn together from the window's atlas.
class RoundedBox : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(tonikey::ui::BoxBorder *border READ border CONSTANT)
    // A Gradient, as a Rectangle takes one; the fill follows it instead of `color`. A box with a
    // gradient is painted whole, at its own size.
    Q_PROPERTY(QObject *gradient READ gradient WRITE setGradient NOTIFY gradientChanged)

public:
    explicit RoundedBox(QQuickItem *parent = nullptr);

    QColor color() const { return color_; }
    void setColor(const QColor &color);
    qreal radius() const { return radius_; }
    void setRadius(qreal radius);
    BoxBorder *border() { return &border_; }
    QObject *gradient() const { return gradient_; }
    void setGradient(QObject *gradient);

    // Paints the box `shape` (logical pixels of `image`, whose pixel ratio it keeps) over a
    // transparent picture: the fill inside the border, the border inside the shape's edge, each
    // edge antialiased over one device pixel. `radius` and `borderWidth` are taken as given. With
    // `gradient` stops the fill runs through them across the shape, top to bottom or, when
    // `horizontal`, left to right.
    static void paint(QImage &image, const QRectF &shape, qreal radius, qreal borderWidth,
                      const QColor &fill, const QColor &border, const QGradientStops &gradient = {},
                      bool horizontal = false);

signals:
    void colorChanged();
    void radiusChanged();
    void gradientChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    void componentComplete() override;

private:
    QColor color_{Qt::white};
    qreal radius_ = 0;
    Q_SLOT void readGradient();

    BoxBorder border_;
    QPointer<QObject> gradient_;
    QGradientStops stops_;
    bool horizontal_ = false;
};

} // namespace tonikey::ui
