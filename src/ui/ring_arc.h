#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace tonikey::ui {

// Geometry of a progress ring: an arc from twelve o'clock, clockwise over a fraction of the
// circle, centred on a square of `size` with the stroke kept inside it.
struct RingGeometry {
    static double clampedValue(double value);
    static double sweepDegrees(double value);
    static double radius(double size, double stroke);
    // The arc's gradient for a hue: light at the start, deeper and shifted 18° at the end.
    static QColor gradientStart(double hue);
    static QColor gradientEnd(double hue);
    static QColor glow(double hue);
};

// Track and arc of ProgressRing and MiniRing. With `hue` >= 0 the arc is the hue's gradient with
// a painted glow beneath it; otherwise it is drawn in `color`.
class RingArc : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double value MEMBER m_value NOTIFY valueChanged)
    Q_PROPERTY(double stroke MEMBER m_stroke NOTIFY strokeChanged)
    Q_PROPERTY(double hue MEMBER m_hue NOTIFY hueChanged)
    Q_PROPERTY(QColor color MEMBER m_color NOTIFY colorChanged)
    Q_PROPERTY(QColor trackColor MEMBER m_track NOTIFY trackColorChanged)
    Q_PROPERTY(bool glowing MEMBER m_glowing NOTIFY glowingChanged)
    // Room left around the ring on every side for the glow.
    Q_PROPERTY(double margin MEMBER m_margin NOTIFY marginChanged)

public:
    explicit RingArc(QQuickItem *parent = nullptr);
    void paint(QPainter *painter) override;

signals:
    void valueChanged();
    void strokeChanged();
    void hueChanged();
    void colorChanged();
    void trackColorChanged();
    void glowingChanged();
    void marginChanged();

private:
    double m_value = 0;
    double m_stroke = 10;
    double m_hue = 36;
    QColor m_color{255, 181, 71};
    QColor m_track{255, 255, 255, 18};
    bool m_glowing = true;
    double m_margin = 0;
};

} // namespace tonikey::ui
