import QtQuick
import QtQuick.Templates as T
import Tonikey

// A tooltip in the theme's look, placed above its parent. Built on the template alone: the
// stock style's tooltip would load a whole control style at start for one popup.
T.ToolTip {
    id: tip
    x: parent ? (parent.width - implicitWidth) / 2 : 0
    y: -implicitHeight - 3
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)
    margins: 6
    delay: 500
    padding: 8
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent
                 | T.Popup.CloseOnReleaseOutsideParent
    contentItem: ThemedText {
        text: tip.text
        font.pixelSize: Theme.smallSize
        wrapMode: Text.WordWrap
    }
    background: RoundedBox {
        color: Theme.tipSurface
        radius: 8
        border.color: Theme.line2
    }
}
