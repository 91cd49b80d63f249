import QtQuick
import QtQuick.Templates as T
import Tonikey

// One sign: its glyph, its pattern, and its name. A click or Enter plays it.
T.AbstractButton {
    id: card
    required property int index
    required property string token
    required property string shown
    required property string pattern
    required property string patternText
    required property string name
    property bool playing: false

    objectName: "referenceCard-" + token
    implicitHeight: 118
    focusPolicy: Qt.TabFocus
    hoverEnabled: true
    Accessible.name: shown + (name !== "" ? ", " + name : "")
    onClicked: FocusRelease.release(card)
    Keys.onReturnPressed: card.clicked()
    Keys.onEnterPressed: card.clicked()

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }

    background: RoundedBox {
        radius: Theme.radius
        color: card.playing ? Theme.tint(Theme.amber, 0.10) : card.hovered ? Theme.panel2 : Theme.panel
        border.width: 1
        border.color: card.playing ? Theme.amber : card.visualFocus ? Theme.amber : Theme.line
        Behavior on color {
            ColorAnimation { duration: Theme.fast }
        }
    }

    contentItem: Item {
        Item {
            id: head
            x: 18
            y: 14
            width: parent.width - 36
            height: glyphText.implicitHeight
            ThemedText {
                id: glyphText
                text: card.shown
                mono: true
                font.pixelSize: 26
                font.weight: Font.Bold
                color: card.playing ? Theme.amber : Theme.text
            }
            ThemedText {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: card.patternText
                mono: true
                color: Theme.muted
                font.pixelSize: 15
            }
        }
        MorseGlyph {
            x: 18
            anchors.top: head.bottom
            anchors.topMargin: 12
            code: card.pattern
        }
        ThemedText {
            x: 18
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 12
            width: parent.width - 36
            text: card.name
            color: Theme.muted
            font.pixelSize: Theme.smallSize
            elide: Text.ElideRight
        }
    }
}
