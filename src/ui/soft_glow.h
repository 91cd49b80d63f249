#pragma once

#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace tonikey::ui {

// A soft halo around a rounded shape that fades outwards. It stands behind the content it
// decorates (placed with anchors.centerIn and made `spread` larger on every side), so content
// never depends on it. Drawn as nine stretched pieces of one small picture of its corner and
// edge, shared by every glow alike in the window: a glow costs sixteen vertices however large
// the card it surrounds, and many glows cost one texture (the software renderer draws the nine
// pieces as images).
class SoftGlow : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color MEMBER m_color NOTIFY colorChanged)
    Q_PROPERTY(qreal spread MEMBER m_spread NOTIFY spreadChanged)
    Q_PROPERTY(qreal cornerRadius MEMBER m_cornerRadius NOTIFY cornerRadiusChanged)

public:
    explicit SoftGlow(QQuickItem *parent = nullptr);

    // Opacity of the halo `layer` steps in from its outer edge (0) to the shape's edge (layers),
    // as stacked translucent layers would give it.
    static float layerAlpha(const QColor &color, int layers, qreal step);
    static int layerCount(qreal spread);
    // The glow of the rounded `shape` (logical pixels of `image`) painted over what the image
    // holds, at `opacity`: what a SoftGlow of that shape draws.
    static void paint(QImage &image, const QRectF &shape, qreal radius, qreal spread,
                      const QColor &color, qreal opacity);

signals:
    void colorChanged();
    void spreadChanged();
    void cornerRadiusChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    QColor m_color{255, 181, 71, 107};
    qreal m_spread = 8;
    qreal m_cornerRadius = 0;
};

} // namespace tonikey::ui
