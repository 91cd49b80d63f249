#pragma once

#include <QObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace tonikey::ui {

// Controls give up keyboard focus once they have handled a click: Enter and Space may be paddle
// keys, and a focused button would take them as its own activation.
class FocusRelease : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Moves the window's focus to its root when `item` or anything inside it holds it.
    Q_INVOKABLE static void release(QQuickItem *item);
};

} // namespace tonikey::ui
