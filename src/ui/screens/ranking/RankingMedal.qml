import QtQuick
import Tonikey

// A trophy in gold, silver or bronze, or the plain position from 4 on.
Item {
    id: medal
    property int pos: 0
    readonly property color tone: pos === 1 ? Theme.gold : pos === 2 ? Theme.silver
                                : pos === 3 ? Theme.bronze : Theme.muted
    implicitWidth: 28
    implicitHeight: 28

    Icon {
        anchors.centerIn: parent
        visible: medal.pos >= 1 && medal.pos <= 3
        name: "trophy"
        color: medal.tone
        width: 20
        height: 20
    }
    ThemedText {
        anchors.centerIn: parent
        visible: medal.pos > 3
        text: medal.pos
        mono: true
        color: Theme.muted
    }
}
