#include "ui/key_watch.h"

#include <QKeyEvent>
#include <QQuickWindow>

namespace tonikey::ui {

KeyWatch::KeyWatch(QQuickItem *parent) : QQuickItem(parent) {}

KeyWatch::~KeyWatch() {
    attach(nullptr);
}

void KeyWatch::setTarget(QObject *target) {
    if (target == target_)
        return;
    target_ = target;
    emit targetChanged();
}

void KeyWatch::itemChange(ItemChange change, const ItemChangeData &data) {
    if (change == ItemSceneChange)
        attach(data.window);
    QQuickItem::itemChange(change, data);
}

void KeyWatch::attach(QQuickWindow *window) {
    if (content_)
        content_->removeEventFilter(this);
    content_ = window ? window->contentItem() : nullptr;
    if (content_)
        content_->installEventFilter(this);
}

bool KeyWatch::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress || !target_ || !isVisible())
        return QQuickItem::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    bool taken = false;
    QMetaObject::invokeMethod(target_, "handleKey", Q_RETURN_ARG(bool, taken),
                              Q_ARG(int, key->key()), Q_ARG(QString, key->text()),
                              Q_ARG(int, int(key->modifiers())), Q_ARG(bool, key->isAutoRepeat()));
    return taken;
}

} // namespace tonikey::ui
