import QtQuick
import Tonikey

// Step 1: who the learner is on the air.
Column {
    id: step
    required property OnboardingModel model
    property bool compact: false
    spacing: compact ? 12 : 20

    // The field to type in has the keyboard at once.
    Component.onCompleted: (model.noCallsign ? nameField : callField).forceActiveFocus()

    Column {
        width: parent.width
        spacing: 10
        ThemedText {
            text: "BEM-VINDO AO SHACK"
            color: Theme.amber
            font.pixelSize: Theme.captionSize
            font.weight: Font.Bold
            font.letterSpacing: 1.6
        }
        ThemedText {
            width: parent.width
            text: "Vamos aprender CW<br><font color=\"" + Theme.amber + "\">do zero, no seu ritmo.</font>"
            textFormat: Text.StyledText
            wrapMode: Text.WordWrap
            font.pixelSize: step.compact ? 26 : 32
            font.weight: Font.Bold
            font.letterSpacing: -0.5
            lineHeight: 1.1
            Accessible.role: Accessible.Heading
            Accessible.name: "Vamos aprender CW do zero, no seu ritmo."
        }
        ThemedText {
            width: parent.width
            text: step.model.lead
            wrapMode: Text.WordWrap
            color: Theme.muted
            lineHeight: 1.35
        }
    }

    Row {
        width: parent.width
        spacing: 14
        Switch {
            id: noCall
            anchors.verticalCenter: parent.verticalCenter
            on: step.model.noCallsign
            label: "Ainda não tenho indicativo"
            showLabel: false
            onChange: (value) => step.model.noCallsign = value
        }
        Column {
            width: parent.width - noCall.width - 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            ThemedText {
                text: "Ainda não tenho indicativo"
                font.weight: Font.Medium
            }
            ThemedText {
                width: parent.width
                text: "Sem problema: você aprende com o seu nome e coloca o indicativo depois, em Ajustes."
                wrapMode: Text.WordWrap
                color: Theme.muted
                font.pixelSize: Theme.smallSize
            }
        }
    }

    Column {
        visible: !step.model.noCallsign
        width: parent.width
        spacing: 8
        ThemedText {
            text: "Seu indicativo"
            font.weight: Font.Medium
        }
        OnboardingField {
            id: callField
            width: parent.width
            large: true
            placeholderText: "PR8JVN"
            maximumLength: 12
            text: step.model.callsign
            focus: !step.model.noCallsign
            onTextEdited: step.model.callsign = text
            onAccepted: step.model.proceed()
            Accessible.name: "Seu indicativo"
        }
    }

    Column {
        width: parent.width
        spacing: 8
        ThemedText {
            text: "Seu nome " + (step.model.noCallsign ? "" : "<font color=\"" + Theme.muted + "\">(opcional)</font>")
            textFormat: Text.StyledText
            font.weight: Font.Medium
        }
        OnboardingField {
            id: nameField
            width: parent.width
            placeholderText: "Como os colegas te chamam no ar"
            text: step.model.name
            focus: step.model.noCallsign
            onTextEdited: step.model.name = text
            onAccepted: step.model.proceed()
            Accessible.name: "Seu nome"
        }
    }

    Flow {
        visible: step.model.preview.length > 0
        width: parent.width
        spacing: 8
        Repeater {
            model: step.model.preview
            delegate: RoundedBox {
                required property var modelData
                width: Math.max(44, glyph.implicitWidth + 20)
                height: 64
                radius: 10
                color: Theme.panel2
                border.color: Theme.line
                ThemedText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 10
                    text: parent.modelData.text
                    mono: true
                    font.pixelSize: 18
                    font.weight: Font.Bold
                }
                MorseGlyph {
                    id: glyph
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 42
                    code: parent.modelData.code
                    size: "xs"
                    animate: true
                }
            }
        }
    }

    Item {
        width: parent.width
        height: continueButton.height
        ActionButton {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            ghost: true
            iconName: "play"
            text: "Ouvir"
            enabled: step.model.valid
            onClicked: step.model.play()
        }
        Row {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 16
            ThemedText {
                visible: step.model.hint !== ""
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, step.width - continueButton.width - 140)
                text: step.model.hint
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignRight
                color: Theme.muted
                font.pixelSize: Theme.smallSize
            }
            ActionButton {
                id: continueButton
                primary: true
                big: true
                arrow: true
                text: "Continuar"
                enabled: step.model.valid
                enterPriority: 1
                onClicked: step.model.proceed()
            }
        }
    }
}
