import QtQuick
import Tonikey

// One figure of the dashboard with its caption and a line under it.
Panel {
    id: tile
    property string caption: ""
    property string value: ""
    property string detail: ""
    property bool live: false

    implicitHeight: body.implicitHeight + 32
    border.color: live ? Theme.ok : Theme.line

    Column {
        id: body
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 6
        ThemedText {
            width: parent.width
            text: tile.caption.toUpperCase()
            color: tile.live ? Theme.ok : Theme.muted
            font.pixelSize: Theme.captionSize
            font.weight: Font.DemiBold
            elide: Text.ElideRight
        }
        ThemedText {
            text: tile.value
            mono: true
            font.pixelSize: Theme.valueSize
        }
        ThemedText {
            width: parent.width
            text: tile.detail
            color: Theme.muted
            font.pixelSize: Theme.smallSize
            wrapMode: Text.WordWrap
        }
    }
}
