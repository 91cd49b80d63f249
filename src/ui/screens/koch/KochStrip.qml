pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Tonikey

// Every character of the Koch order: faint outside the lesson, bright inside, the new one amber.
// A learned character with enough outcomes carries a thin track of how well it is known.
Flow {
    id: strip
    property KochModel model

    spacing: 6

    Repeater {
        model: strip.model.chips
        delegate: T.AbstractButton {
            id: chip
            required property string ch
            required property string pattern
            required property string tooltip
            required property bool learned
            required property bool isNew
            required property bool hasTrack
            required property real mastery

            width: 36
            height: 36
            focusPolicy: Qt.NoFocus
            hoverEnabled: true
            Accessible.name: ch
            onClicked: {
                FocusRelease.release(chip);
                strip.model.playChar(ch);
            }

            HoverHandler {
                cursorShape: Qt.PointingHandCursor
            }
            Tip {
                visible: chip.hovered
                text: chip.tooltip
            }

            background: RoundedBox {
                radius: 9
                color: chip.isNew ? Theme.amber : chip.learned ? Theme.panel2 : "transparent"
                border.width: chip.isNew ? 0 : 1
                border.color: chip.learned ? Theme.line2 : Theme.line
                // A few beats to point at the new character, then it rests.
                SequentialAnimation on opacity {
                    running: chip.isNew && chip.Window.active
                    loops: 2
                    alwaysRunToEnd: true
                    NumberAnimation { from: 1; to: 0.72; duration: 1400; easing.type: Easing.InOutSine }
                    NumberAnimation { from: 0.72; to: 1; duration: 1400; easing.type: Easing.InOutSine }
                }
            }
            contentItem: Item {
                ThemedText {
                    anchors.centerIn: parent
                    text: chip.ch
                    mono: true
                    font.pixelSize: 15
                    font.weight: Font.Bold
                    color: chip.isNew ? Theme.textOnAmber : chip.learned ? Theme.text : Theme.faint
                }
                RoundedBox {
                    visible: chip.hasTrack
                    x: 6
                    y: chip.height - 4 - height
                    width: chip.width - 12
                    height: 2
                    radius: 1
                    color: Theme.line
                    RoundedBox {
                        width: parent.width * chip.mastery
                        height: parent.height
                        radius: 1
                        color: Qt.hsla(chip.mastery * 120 / 360, 0.8, 0.6, 1)
                    }
                }
            }
        }
    }
}
