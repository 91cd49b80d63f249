pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tonikey

// "transmitir" of a personal stage: the text keyed again and again, the pips toward the goal and
// the last attempts.
ColumnLayout {
    id: phase
    required property CallSendModel model
    required property string word

    spacing: 18

    Panel {
        Layout.fillWidth: true
        implicitHeight: body.implicitHeight + 48
        Column {
            id: body
            x: 24
            y: 24
            width: parent.width - 48
            spacing: 16
            Item {
                width: parent.width
                height: Math.max(title.height, guideRow.height)
                ThemedText {
                    id: title
                    text: "Transmita seu " + phase.word + " com o paddle"
                    font.pixelSize: 20
                    font.weight: Font.Bold
                }
                Row {
                    id: guideRow
                    anchors.right: parent.right
                    spacing: 8
                    ThemedText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Mostrar código"
                        color: Theme.muted
                        font.pixelSize: Theme.smallSize
                    }
                    Switch {
                        anchors.verticalCenter: parent.verticalCenter
                        on: phase.model.guide
                        label: "Mostrar código"
                        showLabel: false
                        onChange: (on) => phase.model.guide = on
                    }
                }
            }
            KeyedTextExerciseView {
                width: parent.width
                exercise: phase.model.exercise
                showGuide: phase.model.guide
                size: "xl"
            }
            Row {
                spacing: 6
                Repeater {
                    model: phase.model.goal
                    delegate: Icon {
                        required property int index
                        name: "check"
                        width: 18
                        height: 18
                        color: index < phase.model.sent ? Theme.ok : Theme.line2
                    }
                }
            }
            ThemedText {
                text: phase.model.line
                color: Theme.muted
                font.pixelSize: Theme.smallSize
            }
            Flow {
                width: parent.width
                spacing: 6
                Repeater {
                    model: phase.model.history
                    delegate: RoundedBox {
                        id: badge
                        required property bool ok
                        required property string sent
                        width: badgeText.implicitWidth + 16
                        height: 24
                        radius: 6
                        color: ok ? Theme.tint(Theme.ok, 0.12) : Theme.tint(Theme.bad, 0.12)
                        ThemedText {
                            id: badgeText
                            anchors.centerIn: parent
                            text: badge.sent
                            mono: true
                            color: badge.ok ? Theme.ok : Theme.bad
                            font.pixelSize: Theme.smallSize
                        }
                    }
                }
            }
        }
    }

    Tape {
        Layout.fillWidth: true
        Layout.preferredHeight: implicitHeight
        label: "Seu manipulado"
    }
}
