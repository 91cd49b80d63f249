pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tonikey

// "escada": the ladder's settings, the gauge of the speed being played and the repetition dots.
RowLayout {
    id: phase
    required property SpeedLadderModel model
    required property string text
    signal moveOn()

    spacing: 18

    Panel {
        Layout.preferredWidth: 360
        Layout.alignment: Qt.AlignTop
        implicitHeight: settings.implicitHeight + 40
        Column {
            id: settings
            x: 20
            y: 20
            width: parent.width - 40
            spacing: 14
            ThemedText {
                text: "Configurar"
                font.pixelSize: 18
                font.weight: Font.Bold
            }
            RangeField {
                width: parent.width
                enabled: !phase.model.running
                label: "Começar em"
                min: 5
                max: 30
                value: phase.model.startWpm
                unit: "PPM"
                onChange: (value) => phase.model.startWpm = Math.round(value)
            }
            RangeField {
                width: parent.width
                enabled: !phase.model.running
                label: "Terminar em"
                min: 5
                max: 40
                value: phase.model.endWpm
                unit: "PPM"
                onChange: (value) => phase.model.endWpm = Math.round(value)
            }
            RangeField {
                width: parent.width
                enabled: !phase.model.running
                label: "Repetições por velocidade"
                min: 1
                max: 10
                value: phase.model.repetitions
                unit: "×"
                onChange: (value) => phase.model.repetitions = Math.round(value)
            }
            ThemedText {
                width: parent.width
                text: phase.model.hint
                wrapMode: Text.WordWrap
                color: Theme.muted
                font.pixelSize: Theme.smallSize
            }
            ActionButton {
                width: parent.width
                text: "Testar reconhecimento"
                arrow: true
                keyHint: phase.model.running ? "" : "Enter"
                enterPriority: phase.model.running ? 0 : 1
                onClicked: phase.moveOn()
            }
        }
    }

    Panel {
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignTop
        implicitHeight: gaugeBody.implicitHeight + 48
        Column {
            id: gaugeBody
            x: 24
            y: 24
            width: parent.width - 48
            spacing: 16
            ProgressRing {
                anchors.horizontalCenter: parent.horizontalCenter
                size: 170
                stroke: 12
                value: (phase.model.speed - 5) / 35
                text: String(phase.model.speed)
                caption: "PPM"
            }
            ThemedText {
                anchors.horizontalCenter: parent.horizontalCenter
                text: phase.text
                mono: true
                font.pixelSize: 40
                font.weight: Font.Bold
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 6
                Repeater {
                    model: phase.model.repetitions
                    delegate: RoundedBox {
                        required property int index
                        width: 10
                        height: 10
                        radius: 5
                        color: index < phase.model.repetition ? Theme.amber : Theme.line2
                    }
                }
            }
            ListeningBars {
                anchors.horizontalCenter: parent.horizontalCenter
                on: AppSession.toneOn
            }
            ActionButton {
                anchors.horizontalCenter: parent.horizontalCenter
                visible: !phase.model.running
                primary: true
                text: "Subir a escada"
                iconName: "play"
                keyHint: "Enter"
                enterPriority: 1
                onClicked: phase.model.run()
            }
            ActionButton {
                anchors.horizontalCenter: parent.horizontalCenter
                visible: phase.model.running
                text: "Parar"
                iconName: "stop"
                onClicked: phase.model.stop()
            }
        }
    }
}
