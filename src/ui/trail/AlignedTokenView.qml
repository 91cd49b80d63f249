import QtQuick
import Tonikey

// One graded token of a copied text, in the look of its mark: right, wrong (with what was typed),
// missing (struck through) or extra.
RoundedBox {
    id: token
    required property string shown
    required property string typed
    required property int mark // 0 ok, 1 wrong, 2 missing, 3 extra

    width: Math.max(26, column.implicitWidth + 10)
    height: 48
    radius: 6
    color: mark === 1 ? Theme.tint(Theme.bad, 0.14) : mark === 3 ? Theme.panel2 : "transparent"
    opacity: mark === 2 ? 0.6 : 1

    Column {
        id: column
        anchors.centerIn: parent
        ThemedText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: token.shown === " " ? "·" : token.shown
            mono: true
            font.pixelSize: 20
            font.weight: Font.Bold
            font.strikeout: token.mark === 2
            color: token.mark === 0 ? Theme.ok : token.mark === 3 ? Theme.muted : Theme.bad
        }
        ThemedText {
            visible: token.mark === 1
            anchors.horizontalCenter: parent.horizontalCenter
            text: token.typed
            mono: true
            color: Theme.bad
            font.pixelSize: Theme.captionSize
        }
    }
}
