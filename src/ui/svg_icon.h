#pragma once

#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace tonikey::ui {

// One of the embedded line icons (icons/<name>.svg), drawn in `color`: the files paint with
// currentColor, which is replaced by the colour before rendering.
//
// A window shows the same few icons many times over, so each (name, colour) is parsed once, each
// (name, colour, pixel size) is rendered once, and all icons alike in a window share one texture.
class SvgIcon : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(Icon)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(bool valid READ valid NOTIFY nameChanged)

public:
    explicit SvgIcon(QQuickItem *parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString &name);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    bool valid() const;

    // The SVG text of an icon in a colour; empty for an unknown name.
    static QByteArray tinted(const QString &name, const QColor &color);
    static QStringList names();
    // The icon drawn on a transparent image of `pixels`, its opacity that of the colour; a null
    // image for an unknown name or an empty size. The result is cached.
    static QImage rendered(const QString &name, const QColor &color, QSize pixels);

signals:
    void nameChanged();
    void colorChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    QString m_name;
    QColor m_color{0xee, 0xf2, 0xf7};
};

} // namespace tonikey::ui
