import QtQuick
import QtQuick.Layouts
import Tonikey

// "transmitir": the item to key with its meaning, the model, the code guide, the last result,
// the goal and the tape.
ColumnLayout {
    id: phase
    required property SendPhaseModel model

    spacing: 18

    RowLayout {
        Layout.fillWidth: true
        spacing: 18

        Panel {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            implicitHeight: body.implicitHeight + 48

            Column {
                id: body
                x: 24
                y: 24
                width: parent.width - 48
                spacing: 16

                Item {
                    width: parent.width
                    height: Math.max(heading.height, actions.height)
                    Column {
                        id: heading
                        spacing: 4
                        ThemedText {
                            text: "Transmita com o paddle"
                            font.pixelSize: 20
                            font.weight: Font.Bold
                        }
                        ThemedText {
                            text: phase.model.meaning
                            color: Theme.muted
                        }
                    }
                    Row {
                        id: actions
                        anchors.right: parent.right
                        spacing: 12
                        ActionButton {
                            text: "Modelo"
                            iconName: "play"
                            onClicked: phase.model.model()
                        }
                        Row {
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 8
                            ThemedText {
                                anchors.verticalCenter: parent.verticalCenter
                                text: "Código"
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
                        ActionButton {
                            text: "Próxima"
                            keyHint: "Enter"
                            enterPriority: 1
                            onClicked: phase.model.next()
                        }
                    }
                }

                KeyedTextExerciseView {
                    width: parent.width
                    exercise: phase.model.exercise
                    showGuide: phase.model.guide
                    size: "xl"
                }

                ThemedText {
                    visible: text !== ""
                    text: phase.model.result === SendPhaseModel.Right ? "✓ " + phase.model.resultText
                        : phase.model.result === SendPhaseModel.Wrong ? "✗ " + phase.model.resultText : ""
                    color: phase.model.result === SendPhaseModel.Right ? Theme.ok : Theme.bad
                    font.weight: Font.DemiBold
                }
            }
        }

        GoalPanel {
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: 260
            title: "Transmitir · meta por item"
            rows: phase.model.goals
        }
    }

    Tape {
        Layout.fillWidth: true
        Layout.preferredHeight: implicitHeight
        label: "Seu manipulado"
    }
}
