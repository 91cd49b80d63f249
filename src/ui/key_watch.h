#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace tonikey::ui {

// Hands the key presses that reach the window's content item to a view model's
// `bool handleKey(int key, QString text, int modifiers, bool autoRepeat)`; a press it takes goes
// no further (so a view can keep Enter from the window's Enter rule). Presses reach the content
// item only once the paddle keys are filtered out and no focused field or button took them.
class KeyWatch : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *target READ target WRITE setTarget NOTIFY targetChanged)

public:
    explicit KeyWatch(QQuickItem *parent = nullptr);
    ~KeyWatch() override;

    QObject *target() const { return target_; }
    void setTarget(QObject *target);

signals:
    void targetChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void attach(QQuickWindow *window);

    QPointer<QObject> target_;
    QPointer<QQuickItem> content_;
};

} // namespace tonikey::ui
