#include "ui/shell/enter_key_rule.h"

#include "keying/paddle_input.h"

#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

namespace tonikey::ui {

namespace {

const char *const priorityProperty = "enterPriority";

// Depth first in the order of the item tree, which is the order the views declare them in.
void collect(QQuickItem *item, QQuickItem *&best, int &bestPriority) {
    if (!item->isVisible() || !item->isEnabled())
        return;
    const int priority = item->property(priorityProperty).toInt();
    if (priority > bestPriority) {
        best = item;
        bestPriority = priority;
    }
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        collect(child, best, bestPriority);
}

// Qt Quick's buttons have no invokable click() in every version; their clicked() signal is what
// the views react to.
void click(QQuickItem *button) {
    const QMetaObject *meta = button->metaObject();
    if (meta->indexOfMethod("click()") >= 0)
        QMetaObject::invokeMethod(button, "click");
    else if (meta->indexOfSignal("clicked()") >= 0)
        QMetaObject::invokeMethod(button, "clicked");
}

} // namespace

EnterKeyRule::EnterKeyRule(QObject *parent) : QObject(parent) {}

EnterKeyRule::~EnterKeyRule() {
    detach();
}

void EnterKeyRule::setWindow(QQuickWindow *window) {
    if (window == window_)
        return;
    detach();
    window_ = window;
    if (window_) {
        content_ = window_->contentItem();
        content_->installEventFilter(this);
    }
    emit windowChanged();
}

void EnterKeyRule::detach() {
    if (content_)
        content_->removeEventFilter(this);
    content_.clear();
}

QQuickItem *EnterKeyRule::target(QQuickItem *root) {
    QQuickItem *best = nullptr;
    int bestPriority = 0;
    if (root)
        collect(root, best, bestPriority);
    return best;
}

bool EnterKeyRule::applies(const QKeyEvent &event, const QQuickItem *focusItem) {
    if (event.key() != Qt::Key_Return && event.key() != Qt::Key_Enter)
        return false;
    // The keypad's own flag is no modifier held by the learner.
    const Qt::KeyboardModifiers held = event.modifiers() & ~Qt::KeypadModifier;
    if (event.isAutoRepeat() || held != Qt::NoModifier)
        return false;
    if (keying::isTextEntryTarget(focusItem))
        return false;
    // A focused button answers the key itself.
    return !(focusItem && focusItem->inherits("QQuickAbstractButton"));
}

bool EnterKeyRule::eventFilter(QObject *watched, QEvent *event) {
    if (watched != content_ || event->type() != QEvent::KeyPress || !window_)
        return QObject::eventFilter(watched, event);
    const auto &key = static_cast<QKeyEvent &>(*event);
    if (!applies(key, window_->activeFocusItem()))
        return false;
    event->accept();
    // Clicking from inside the key delivery would let the click's effects (a screen replaced, a
    // field focused) run while the press is still travelling.
    QTimer::singleShot(0, this, [this] {
        if (!window_)
            return;
        if (QQuickItem *button = target(window_->contentItem()))
            click(button);
    });
    return true;
}

} // namespace tonikey::ui
