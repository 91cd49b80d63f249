import QtQuick
import Tonikey

// The highlighted panel with the text to send: the model playback, "Pular", the code switch and
// the keyed-text exercise.
RoundedBox {
    id: panel
    property TransmissaoModel model

    implicitHeight: body.implicitHeight + 48
    radius: Theme.radius
    color: Theme.tint(Theme.amber, 0.04)
    border.color: Theme.tint(Theme.amber, 0.22)

    Column {
        id: body
        x: 24
        y: 24
        width: parent.width - 48
        spacing: 14

        Item {
            width: parent.width
            height: actions.height
            ThemedText {
                anchors.verticalCenter: parent.verticalCenter
                text: "Envie"
                font.pixelSize: 18
                font.weight: Font.Bold
            }
            Row {
                id: actions
                anchors.right: parent.right
                spacing: 8
                ActionButton {
                    ghost: true
                    text: "Ouvir modelo"
                    iconName: "play"
                    onClicked: panel.model.playModel()
                }
                ActionButton {
                    ghost: true
                    text: "Pular"
                    iconName: "arrow-right"
                    onClicked: panel.model.skip()
                }
                ThemedText {
                    anchors.verticalCenter: parent.verticalCenter
                    leftPadding: 6
                    text: "Código"
                    color: Theme.muted
                    font.pixelSize: Theme.smallSize
                }
                Switch {
                    anchors.verticalCenter: parent.verticalCenter
                    on: panel.model.showCode
                    label: "Mostrar código"
                    showLabel: false
                    onChange: on => panel.model.showCode = on
                }
            }
        }

        KeyedTextExercise {
            width: parent.width
            text: panel.model.text
            showGuide: panel.model.showCode
            onResult: (ok, sent, expected) => panel.model.textFinished(ok, sent, expected)
        }
    }
}
