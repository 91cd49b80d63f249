import QtQuick
import QtQuick.Templates as T
import Tonikey

// Shows a paddle's key binding; a click listens for a new key or combination.
T.AbstractButton {
    id: button
    property alias which: capture.which

    focusPolicy: Qt.TabFocus
    hoverEnabled: true
    implicitHeight: 34
    implicitWidth: content.implicitWidth + 22
    Accessible.name: capture.listening ? capture.prompt : capture.label

    KeyCaptureModel {
        id: capture
        window: button.Window.window
    }

    onClicked: {
        capture.toggle()
        FocusRelease.release(button)
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }

    background: Item {
        SoftGlow {
            visible: capture.listening
            anchors.centerIn: parent
            spread: 10
            width: parent.width + 2 * spread
            height: parent.height + 2 * spread
            cornerRadius: 10
            color: Theme.amberGlow
        }
        RoundedBox {
            anchors.fill: parent
            radius: 10
            color: capture.listening ? Theme.tint(Theme.amber, 0.14) : button.hovered ? Theme.panel2 : Theme.panel
            border.width: 1
            border.color: capture.listening ? Theme.amber : Theme.line2
        }
    }

    contentItem: Item {
        Row {
            id: content
            anchors.centerIn: parent
            spacing: 8
            KeyCap {
                visible: !capture.listening
                anchors.verticalCenter: parent.verticalCenter
                text: capture.label
            }
            ThemedText {
                anchors.verticalCenter: parent.verticalCenter
                text: capture.listening ? capture.prompt : "trocar"
                color: capture.listening ? Theme.amber : Theme.muted
                font.pixelSize: Theme.smallSize
            }
        }
    }
}
