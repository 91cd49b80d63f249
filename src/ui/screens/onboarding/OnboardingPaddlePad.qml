import QtQuick
import Tonikey

// A test pad: its lamp lights while the paddle is held, and a check shows once it has been.
Panel {
    id: pad
    property string label: ""
    property string keyLabel: ""
    property bool lit: false
    property bool seen: false
    property color tint: Theme.cyan
    property color tintGlow: Theme.cyanGlow

    implicitHeight: 150
    color: lit ? Theme.tint(pad.tint, 0.08) : Theme.panel
    border.color: lit ? Theme.tint(pad.tint, 0.5) : Theme.line

    Icon {
        visible: pad.seen
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 14
        width: 20
        height: 20
        name: "check"
        color: Theme.ok
    }

    Column {
        anchors.centerIn: parent
        spacing: 12
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 46
            height: 46
            SoftGlow {
                visible: pad.lit
                anchors.centerIn: parent
                spread: 16
                width: 46 + 2 * spread
                height: width
                cornerRadius: 23
                color: pad.tintGlow
            }
            RoundedBox {
                anchors.fill: parent
                radius: 23
                color: pad.lit ? pad.tint : Theme.tint(Theme.white, 0.06)
                border.width: 2
                border.color: Theme.tint(pad.tint, pad.lit ? 1 : 0.35)
            }
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8
            ThemedText {
                anchors.verticalCenter: parent.verticalCenter
                text: pad.label
                font.weight: Font.DemiBold
            }
            KeyCap {
                anchors.verticalCenter: parent.verticalCenter
                text: pad.keyLabel
            }
        }
    }
}
