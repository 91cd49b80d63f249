pragma ComponentBehavior: Bound
import QtQuick
import Tonikey

// A text's signs side by side: each glyph over its code, the one being played lit.
Row {
    id: signRow
    required property ValueListModel signs
    property string glyphSize: "lg"
    property bool showCode: true
    property int playing: -1

    spacing: 18
    Repeater {
        model: signRow.signs
        delegate: Column {
            id: column
            required property int index
            required property string ch
            required property string code
            required property string display
            spacing: 8
            opacity: signRow.playing < 0 || signRow.playing === index ? 1 : 0.45
            MorseGlyph {
                anchors.horizontalCenter: parent.horizontalCenter
                code: column.code
                size: signRow.glyphSize
            }
            ThemedText {
                visible: signRow.showCode
                anchors.horizontalCenter: parent.horizontalCenter
                text: column.display
                mono: true
                color: Theme.muted
                font.pixelSize: Theme.smallSize
            }
        }
    }
}
