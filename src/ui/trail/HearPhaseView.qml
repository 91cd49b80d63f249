pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tonikey

// "ouvir": the card with the question and its options, and beside it the tally and the goal.
RowLayout {
    id: phase
    required property HearPhaseModel model
    property bool narrow: false

    spacing: 18

    RoundedBox {
        id: card
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignTop
        implicitHeight: body.implicitHeight + 48
        radius: Theme.radius
        color: phase.model.verdict === HearPhaseModel.Right ? Theme.tint(Theme.ok, 0.08)
             : phase.model.verdict === HearPhaseModel.Wrong ? Theme.tint(Theme.bad, 0.08) : Theme.panel
        border.color: phase.model.verdict === HearPhaseModel.Right ? Theme.okGlow
                    : phase.model.verdict === HearPhaseModel.Wrong ? Theme.badGlow : Theme.line

        KeyWatch {
            target: phase.model
        }

        Column {
            id: body
            x: 24
            y: 24
            width: parent.width - 48
            spacing: 18

            Column {
                visible: !phase.model.started
                width: parent.width
                spacing: 12
                ThemedText {
                    text: "O que você ouviu?"
                    font.pixelSize: 22
                    font.weight: Font.Bold
                }
                ThemedText {
                    width: parent.width
                    text: "Vou tocar um item. Escolha a resposta — teclas 1 a 4 também funcionam."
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

            Item {
                visible: phase.model.started
                width: parent.width
                height: 120
                ListeningBars {
                    visible: !phase.model.answered
                    anchors.centerIn: parent
                    on: AppSession.toneOn
                }
                Column {
                    visible: phase.model.answered
                    anchors.centerIn: parent
                    spacing: 10
                    ThemedText {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: phase.model.revealed
                        mono: true
                        font.pixelSize: 40
                        font.weight: Font.Bold
                        color: phase.model.verdict === HearPhaseModel.Right ? Theme.ok : Theme.bad
                    }
                    SignRow {
                        anchors.horizontalCenter: parent.horizontalCenter
                        signs: phase.model.revealedSigns
                        glyphSize: "sm"
                        showCode: false
                    }
                    ThemedText {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: phase.model.meaning
                        color: Theme.muted
                    }
                }
            }

            GridLayout {
                visible: phase.model.started
                width: parent.width
                columns: phase.narrow ? 2 : 4
                columnSpacing: 10
                rowSpacing: 10
                Repeater {
                    model: phase.model.options
                    delegate: HearOptionButton {
                        required property int index
                        Layout.fillWidth: true
                        enabled: !phase.model.answered
                        onClicked: phase.model.choose(index)
                    }
                }
            }

            Row {
                visible: phase.model.started
                spacing: 10
                ActionButton {
                    text: "Repetir"
                    iconName: "repeat"
                    keyHint: "espaço"
                    onClicked: phase.model.repeat()
                }
                ActionButton {
                    primary: phase.model.verdict === HearPhaseModel.Wrong
                    text: "Próximo"
                    arrow: true
                    keyHint: "Enter"
                    enterPriority: 1
                    onClicked: phase.model.next()
                }
            }
        }
    }

    ColumnLayout {
        Layout.alignment: Qt.AlignTop
        Layout.fillWidth: false
        Layout.preferredWidth: 260
        spacing: 14
        StatTile {
            Layout.fillWidth: true
            k: "Acertos"
            v: phase.model.tally
        }
        GoalPanel {
            Layout.fillWidth: true
            title: "Ouvir · meta por item"
            rows: phase.model.goals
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
