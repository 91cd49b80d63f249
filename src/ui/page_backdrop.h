#pragma once

#include <QColor>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace tonikey::ui {

// The page background: a vertical gradient, two soft radial glows (warm at the top right, cool at
// the bottom left) and a faint grid that fades out towards the edges. Built from scene-graph
// geometry with colours at the vertices rather than painted into an image, so a window-sized page
// costs no painting and no texture upload at start. The software renderer, which draws no custom
// geometry, paints it by the same rules where the window is repainted.
class PageBackdrop : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor topColor MEMBER m_top NOTIFY topColorChanged)
    Q_PROPERTY(QColor bottomColor MEMBER m_bottom NOTIFY bottomColorChanged)
    Q_PROPERTY(QColor warmGlow MEMBER m_warm NOTIFY warmGlowChanged)
    Q_PROPERTY(QColor coolGlow MEMBER m_cool NOTIFY coolGlowChanged)
    Q_PROPERTY(QColor gridColor MEMBER m_grid NOTIFY gridColorChanged)
    Q_PROPERTY(int gridStep MEMBER m_gridStep NOTIFY gridStepChanged)

public:
    explicit PageBackdrop(QQuickItem *parent = nullptr);

    // Opacity of the grid, from 1 at its centre to 0 at `distance` / reach of 1 and beyond.
    static float gridFade(qreal distance);

signals:
    void topColorChanged();
    void bottomColorChanged();
    void warmGlowChanged();
    void coolGlowChanged();
    void gridColorChanged();
    void gridStepChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    QColor m_top{0x0b, 0x0f, 0x16};
    QColor m_bottom{0x06, 0x08, 0x0c};
    QColor m_warm;
    QColor m_cool;
    QColor m_grid;
    int m_gridStep = 32;
};

} // namespace tonikey::ui
