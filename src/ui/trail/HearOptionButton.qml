import QtQuick
import QtQuick.Templates as T
import Tonikey

// One answer of "ouvir": its key cap and text, marked right, wrong or faded once answered.
T.AbstractButton {
    id: option
    required property string shown
    required property string keyCap
    required property int look

    implicitHeight: 64
    focusPolicy: Qt.TabFocus
    opacity: look === 3 ? 0.4 : 1
    Accessible.name: shown
    onClicked: FocusRelease.release(option)

    HoverHandler { cursorShape: Qt.PointingHandCursor }

    background: RoundedBox {
        radius: Theme.smallRadius
        color: option.look === 1 ? Theme.tint(Theme.ok, 0.16)
             : option.look === 2 ? Theme.tint(Theme.bad, 0.16)
             : option.hovered && option.enabled ? Theme.line2 : Theme.panel2
        border.color: option.look === 1 ? Theme.ok : option.look === 2 ? Theme.bad : Theme.line2
    }
    contentItem: Item {
        KeyCap {
            visible: option.keyCap !== ""
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            text: option.keyCap
        }
        ThemedText {
            anchors.centerIn: parent
            text: option.shown
            mono: true
            font.pixelSize: 24
            font.weight: Font.Bold
        }
    }
}
