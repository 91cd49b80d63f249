pragma ComponentBehavior: Bound
import QtQuick
import Tonikey

// Greeting, title, lead, the learner's callsign in Morse and the start button, beside the ring of
// the whole trail.
Panel {
    id: panel
    required property TrilhaModel model
    readonly property bool narrow: Window.width <= 1100

    // Narrow windows put the ring under the texts.
    implicitHeight: (narrow ? texts.implicitHeight + 24 + ring.height
                            : Math.max(texts.implicitHeight, ring.height)) + 64

    Column {
        id: texts
        x: 34
        y: 32
        width: panel.width - 68 - (panel.narrow ? 0 : ring.width + 30)
        spacing: 12

        ThemedText {
            width: parent.width
            text: panel.model.greeting.toUpperCase()
            color: Theme.amber
            font.pixelSize: Theme.captionSize
            font.weight: Font.Bold
            font.letterSpacing: 1.6
        }
        ThemedText {
            width: parent.width
            text: "Sua trilha até o <font color=\"" + Theme.amber + "\">primeiro QSO</font>"
            textFormat: Text.StyledText
            wrapMode: Text.WordWrap
            font.pixelSize: 34
            font.weight: Font.Bold
            font.letterSpacing: -0.6
            Accessible.role: Accessible.Heading
            Accessible.name: "Sua trilha até o primeiro QSO"
        }
        ThemedText {
            width: Math.min(parent.width, 620)
            text: panel.model.lead
            wrapMode: Text.WordWrap
            color: Theme.muted
            lineHeight: 1.35
        }
        Flow {
            visible: panel.model.glyphs.count > 0
            width: parent.width
            topPadding: 6
            spacing: 14
            Repeater {
                model: panel.model.glyphs
                delegate: Column {
                    id: glyph
                    required property string text
                    required property string code
                    spacing: 6
                    ThemedText {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: glyph.text
                        mono: true
                        font.pixelSize: 20
                        font.weight: Font.Bold
                    }
                    MorseGlyph {
                        anchors.horizontalCenter: parent.horizontalCenter
                        code: glyph.code
                        size: "xs"
                    }
                }
            }
        }
        Item {
            width: 1
            height: 6
        }
        ActionButton {
            visible: panel.model.startVisible
            primary: true
            big: true
            arrow: true
            keyHint: "Enter"
            enterPriority: 1
            text: panel.model.startLabel
            onClicked: panel.model.start()
        }
    }

    ProgressRing {
        id: ring
        x: panel.narrow ? texts.x : panel.width - width - 40
        y: panel.narrow ? texts.y + texts.implicitHeight + 24 : (panel.height - height) / 2
        size: 170
        stroke: 12
        value: panel.model.score
        text: panel.model.scoreText
        caption: "da trilha"
    }
}
