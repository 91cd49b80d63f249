pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tonikey

// "reconhecer": was it the learner's own text or a look-alike? The speed rises with each right
// answer.
RowLayout {
    id: phase
    required property CallRecogniseModel model
    required property string text
    required property string word

    spacing: 18

    RoundedBox {
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignTop
        implicitHeight: body.implicitHeight + 48
        radius: Theme.radius
        color: phase.model.outcome === 1 ? Theme.tint(Theme.ok, 0.08)
             : phase.model.outcome === 2 ? Theme.tint(Theme.bad, 0.08) : Theme.panel
        border.color: phase.model.outcome === 1 ? Theme.okGlow
                    : phase.model.outcome === 2 ? Theme.badGlow : Theme.line

        KeyWatch {
            target: phase.model
        }

        Column {
            id: body
            x: 24
            y: 24
            width: parent.width - 48
            spacing: 16

            Column {
                visible: !phase.model.started
                width: parent.width
                spacing: 12
                ThemedText {
                    text: "Era o seu " + phase.word + "?"
                    font.pixelSize: 22
                    font.weight: Font.Bold
                }
                ThemedText {
                    width: parent.width
                    text: "Vou tocar " + phase.text + " ou " + (phase.word === "nome" ? "um nome parecido" : "um indicativo parecido")
                          + ", com uma letra diferente. A cada acerto a velocidade sobe."
                    wrapMode: Text.WordWrap
                    color: Theme.muted
                }
                ActionButton {
                    primary: true
                    text: "Começar"
                    iconName: "play"
                    keyHint: "Enter"
                    enterPriority: 1
                    onClicked: phase.model.start()
                }
            }

            Column {
                visible: phase.model.started
                width: parent.width
                spacing: 16
                Item {
                    width: parent.width
                    height: 90
                    ListeningBars {
                        visible: phase.model.outcome === 0
                        anchors.centerIn: parent
                        on: AppSession.toneOn
                    }
                    Row {
                        visible: phase.model.outcome !== 0
                        anchors.centerIn: parent
                        spacing: 2
                        Repeater {
                            model: phase.model.played.split("")
                            delegate: ThemedText {
                                required property int index
                                required property string modelData
                                text: modelData
                                mono: true
                                font.pixelSize: 44
                                font.weight: Font.Bold
                                color: phase.model.differs[index] ? Theme.bad : Theme.text
                            }
                        }
                    }
                }
                ThemedText {
                    visible: phase.model.outcome === 0
                    text: "É o seu " + phase.word + "?"
                    font.pixelSize: 18
                    font.weight: Font.DemiBold
                }
                Row {
                    spacing: 10
                    ActionButton {
                        text: "Sim, é o meu"
                        keyHint: "S"
                        enabled: phase.model.outcome === 0
                        primary: phase.model.outcome !== 0 && phase.model.own
                        onClicked: phase.model.answer(true)
                    }
                    ActionButton {
                        text: "Não é"
                        keyHint: "N"
                        enabled: phase.model.outcome === 0
                        primary: phase.model.outcome !== 0 && !phase.model.own
                        onClicked: phase.model.answer(false)
                    }
                    ActionButton {
                        ghost: true
                        text: "Repetir"
                        keyHint: "espaço"
                        onClicked: phase.model.repeat()
                    }
                    ActionButton {
                        visible: phase.model.outcome === 2
                        primary: true
                        text: "Próximo"
                        arrow: true
                        onClicked: phase.model.next()
                    }
                }
            }
        }
    }

    ColumnLayout {
        Layout.alignment: Qt.AlignTop
        Layout.fillWidth: false
        Layout.preferredWidth: 240
        spacing: 12
        StatTile {
            Layout.fillWidth: true
            k: "Acertos"
            v: phase.model.hits + " / " + phase.model.goal
        }
        StatTile {
            Layout.fillWidth: true
            k: "Sequência"
            v: String(phase.model.streak)
        }
        StatTile {
            Layout.fillWidth: true
            k: "Velocidade"
            v: String(phase.model.speed)
            unit: "PPM"
        }
        ActionButton {
            visible: phase.model.goalMet
            Layout.fillWidth: true
            primary: true
            text: "Agora transmita"
            arrow: true
            keyHint: "Enter"
            enterPriority: 1
            onClicked: phase.model.moveOn()
        }
    }
}
