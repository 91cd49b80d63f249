#include "ui/focus_release.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace tonikey::ui {

void FocusRelease::release(QQuickItem *item) {
    if (!item || !item->window())
        return;
    QQuickItem *focused = item->window()->activeFocusItem();
    if (!focused || (focused != item && !item->isAncestorOf(focused)))
        return;
    QQuickItem *root = item->window()->contentItem();
    root->forceActiveFocus(Qt::OtherFocusReason);
    // forceActiveFocus on the root keeps its last focused child as the scope's focus item;
    // clearing that child's flag is what actually takes the focus away.
    focused->setFocus(false);
}

} // namespace tonikey::ui
