#pragma once

#include "services/qr_code.h"

#include <QColor>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace tonikey::ui {

// A QR Code drawn as scene-graph geometry: one rectangle per run of dark modules on a light
// square, each module a whole number of device pixels, so it stays sharp at every size and pixel
// ratio. The code is encoded once per text.
class QrCodeItem : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(QrCode)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QColor dark READ dark WRITE setDark NOTIFY colorsChanged)
    Q_PROPERTY(QColor light READ light WRITE setLight NOTIFY colorsChanged)
    Q_PROPERTY(int quietZone READ quietZone WRITE setQuietZone NOTIFY colorsChanged)
    Q_PROPERTY(bool valid READ valid NOTIFY textChanged)

public:
    explicit QrCodeItem(QQuickItem *parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString &text);
    QColor dark() const { return dark_; }
    void setDark(const QColor &c);
    QColor light() const { return light_; }
    void setLight(const QColor &c);
    int quietZone() const { return quietZone_; }
    void setQuietZone(int modules);
    bool valid() const { return !matrix_.empty(); }

    // Where the modules land inside `side` device pixels: the module's size and the offset that
    // centres the whole code, quiet zone included.
    struct Placement {
        int module = 0;
        int offset = 0;
    };
    static Placement place(int side, int modules);

signals:
    void textChanged();
    void colorsChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    QString text_;
    services::QrMatrix matrix_;
    QColor dark_{0x0b, 0x0f, 0x16};
    QColor light_{Qt::white};
    int quietZone_ = 1;
};

} // namespace tonikey::ui
