import QtQuick
import Tonikey

// One character of a keyed-text target, or the narrow blank of a word space.
Item {
    id: root
    property var cell: ({})
    property int charSize: 40
    property bool showGuide: false

    readonly property string state_: cell.separator ? "" : cell.state || ""
    readonly property color tone: state_ === "ok" ? Theme.ok
                                : state_ === "wrong" ? Theme.bad
                                : state_ === "current" ? "#ffe2b0" : Theme.faint

    implicitWidth: cell.separator ? charSize * 0.6 : Math.max(letter.implicitWidth, guide.implicitWidth) + 8
    implicitHeight: column.implicitHeight

    Column {
        id: column
        visible: !root.cell.separator
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 4
        ThemedText {
            id: letter
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.cell.ch || ""
            mono: true
            color: root.tone
            font.pixelSize: root.charSize
            font.weight: Font.DemiBold

            SoftGlow {
                z: -1
                visible: root.state_ === "ok"
                anchors.centerIn: parent
                spread: 12
                width: parent.paintedWidth + 2 * spread
                height: parent.paintedHeight * 0.6 + 2 * spread
                cornerRadius: height / 2
                color: Theme.okGlow
            }
        }
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: letter.paintedWidth
            height: 3
            radius: 1.5
            color: Theme.amber
            opacity: root.state_ !== "current" ? 0 : underline.lit ? 1 : 0.15
            // Five blinks to point at the sign to key, then it rests lit.
            Blinker {
                id: underline
                running: root.state_ === "current" && root.Window.active
                interval: 530
                blinks: 5
            }
        }
        MorseGlyph {
            id: guide
            visible: root.showGuide
            anchors.horizontalCenter: parent.horizontalCenter
            code: root.cell.pattern || ""
            size: "xs"
            dim: root.state_ !== "current"
        }
        ThemedText {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.state_ === "wrong"
            text: root.cell.sent || ""
            mono: true
            color: Theme.bad
            font.pixelSize: Math.round(root.charSize * 0.35)
        }
    }
}
