import QtQuick
import Tonikey

// One figure with its caption: `k` the caption, `v` the value, `unit` after it; `accent` makes the
// value amber with a glow.
Panel {
    id: tile
    property string k: ""
    property string v: ""
    property string unit: ""
    property bool accent: false

    implicitWidth: Math.max(140, body.implicitWidth + 36)
    implicitHeight: body.implicitHeight + 32

    Column {
        id: body
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 18
        anchors.rightMargin: 18
        spacing: 6
        ThemedText {
            width: parent.width
            text: tile.k.toUpperCase()
            elide: Text.ElideRight
            color: Theme.muted
            font.pixelSize: Theme.captionSize
            font.weight: Font.DemiBold
            font.letterSpacing: 1.1
        }
        Row {
            spacing: 5
            Item {
                id: valueBox
                width: value.implicitWidth
                height: value.implicitHeight
                baselineOffset: value.baselineOffset
                SoftGlow {
                    visible: tile.accent
                    anchors.centerIn: parent
                    spread: 10
                    width: parent.width + 2 * spread
                    height: parent.height * 0.4 + 2 * spread
                    cornerRadius: parent.height * 0.2
                    color: Theme.tint(Theme.amber, 0.12)
                }
                ThemedText {
                    id: value
                    text: tile.v
                    mono: true
                    color: tile.accent ? Theme.amber : Theme.text
                    font.pixelSize: Theme.valueSize
                    font.weight: Font.DemiBold
                }
            }
            ThemedText {
                visible: tile.unit !== ""
                anchors.baseline: valueBox.baseline
                text: tile.unit
                color: Theme.muted
                font.pixelSize: Theme.smallSize
            }
        }
    }
}
