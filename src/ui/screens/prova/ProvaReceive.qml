pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Tonikey

// The copy part of the exam: one sentence played at 15, 10 and 5 PPM while the learner writes the copy.
Column {
    id: part
    required property ProvaModel model
    property bool narrow: false
    readonly property bool started: model.receiveState !== ProvaModel.Ready
    spacing: 20

    ProvaPartHead {
        width: part.width
        kicker: "Parte 2 de 2"
        heading: "Recepção auditiva"
        ListeningBars {
            on: part.model.receiveState === ProvaModel.Playing
        }
    }

    ThemedText {
        width: part.width
        wrapMode: Text.WordWrap
        color: Theme.muted
        text: "Uma frase será transmitida três vezes, sem interrupção: a 15, a 10 e a 5 palavras por minuto. Escreva o que copiar; use as passagens mais lentas para completar e corrigir. Se perder uma letra, pule para a próxima."
    }

    Grid {
        id: passGrid
        width: part.width
        columns: part.narrow ? 1 : 3
        spacing: 14
        readonly property real cellWidth: (width - (columns - 1) * spacing) / columns
        Repeater {
            model: part.model.passes
            delegate: ProvaPassCard {
                required property int number
                required property int speed
                required property int status
                required property real progress
                width: passGrid.cellWidth
                passNumber: number
                passSpeed: speed
                passStatus: status
                passProgress: progress
            }
        }
    }

    T.TextArea {
        id: copyField
        width: part.width
        height: 150
        padding: 18
        wrapMode: TextEdit.Wrap
        color: Theme.text
        font.family: Theme.monoFont
        font.pixelSize: 22
        font.letterSpacing: 1.5
        selectionColor: Theme.tint(Theme.amber, 0.35)
        selectedTextColor: Theme.text
        inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhSensitiveData
        placeholderText: part.started ? "Escreva o que ouvir…"
                                      : "Sua cópia aparece aqui. Clique em Iniciar recepção quando estiver pronto."
        placeholderTextColor: Theme.faint
        text: part.model.copy
        Accessible.name: "Sua cópia"
        onTextChanged: if (text !== part.model.copy) {
            const at = cursorPosition
            part.model.copy = text
            cursorPosition = Math.min(at, length)
        }
        background: RoundedBox {
            radius: Theme.smallRadius
            color: Theme.tint(Theme.black, 0.28)
            border.width: 1
            border.color: copyField.activeFocus ? Theme.amber : Theme.line2
        }
        ThemedText {
            x: copyField.leftPadding
            y: copyField.topPadding
            width: copyField.width - copyField.leftPadding - copyField.rightPadding
            visible: copyField.text === ""
            text: copyField.placeholderText
            color: copyField.placeholderTextColor
            wrapMode: Text.WordWrap
            font: copyField.font
        }
        Connections {
            target: part.model
            function onFocusCopy() { copyField.forceActiveFocus() }
        }
    }

    Item {
        width: part.width
        height: Math.max(toneField.implicitHeight, actions.implicitHeight)
        RangeField {
            id: toneField
            visible: !part.started
            width: Math.min(360, parent.width - actions.width - 24)
            label: "Tom"
            value: part.model.toneHz
            min: 400
            max: 1000
            step: 10
            unit: "Hz"
            onChange: value => part.model.toneHz = value
        }
        ThemedText {
            visible: part.started
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - actions.width - 24
            wrapMode: Text.WordWrap
            color: Theme.muted
            text: part.model.receiveState === ProvaModel.Done
                  ? "Transmissão encerrada. Revise sua cópia e entregue."
                  : "A transmissão não será interrompida."
        }
        Row {
            id: actions
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10
            ActionButton {
                visible: !part.started
                primary: true
                big: true
                iconName: "play"
                keyHint: "Enter"
                enterPriority: 1
                text: "Iniciar recepção"
                onClicked: part.model.startReceive()
            }
            ActionButton {
                visible: part.started && part.model.receiveState !== ProvaModel.Done
                ghost: true
                text: "Encerrar agora"
                onClicked: part.model.endReceive()
            }
            ActionButton {
                visible: part.model.receiveState === ProvaModel.Done
                primary: true
                big: true
                arrow: true
                text: "Entregar e corrigir"
                onClicked: part.model.endReceive()
            }
        }
    }
}
