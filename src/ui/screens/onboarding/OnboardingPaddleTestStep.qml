pragma ComponentBehavior: Bound
import QtQuick
import Tonikey

// Step 2: try both paddles, and change their keys if needed.
Column {
    id: step
    required property OnboardingModel model
    property bool compact: false
    spacing: compact ? 12 : 22

    Column {
        width: parent.width
        spacing: 10
        ThemedText {
            text: "TESTE DO PADDLE"
            color: Theme.amber
            font.pixelSize: Theme.captionSize
            font.weight: Font.Bold
            font.letterSpacing: 1.6
        }
        ThemedText {
            width: parent.width
            text: "Toque o <font color=\"" + Theme.cyan + "\">ponto</font> e o <font color=\""
                  + Theme.amber + "\">traço</font>."
            textFormat: Text.StyledText
            font.pixelSize: step.compact ? 26 : 32
            font.weight: Font.Bold
            font.letterSpacing: -0.5
            Accessible.role: Accessible.Heading
            Accessible.name: "Toque o ponto e o traço."
        }
        Flow {
            width: parent.width
            spacing: 5
            ThemedText { text: "Seu paddle digita"; color: Theme.muted }
            KeyCap { text: step.model.dotKeyLabel }
            ThemedText { text: "para ponto e"; color: Theme.muted }
            KeyCap { text: step.model.dashKeyLabel }
            ThemedText { text: "para traço."; color: Theme.muted }
        }
        ThemedText {
            width: parent.width
            text: "Segure para repetir; aperte os dois para alternar (iambic). Se o seu paddle usa outras teclas ou combinações (como Ctrl+C), troque aqui embaixo."
            wrapMode: Text.WordWrap
            color: Theme.muted
            lineHeight: 1.35
        }
    }

    Row {
        width: parent.width
        spacing: 14
        Repeater {
            model: [{ label: "Tecla do ponto", which: "dotKey" }, { label: "Tecla do traço", which: "dashKey" }]
            delegate: Row {
                id: keyRow
                required property var modelData
                width: (step.width - 14) / 2
                spacing: 10
                ThemedText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: keyRow.modelData.label
                    color: Theme.muted
                }
                OnboardingKeyCaptureButton {
                    anchors.verticalCenter: parent.verticalCenter
                    which: keyRow.modelData.which
                }
            }
        }
    }

    Row {
        width: parent.width
        spacing: 14
        OnboardingPaddlePad {
            width: (parent.width - 14) / 2
            label: "Ponto"
            height: step.compact ? 110 : 150
            keyLabel: step.model.dotKeyLabel
            lit: step.model.dotHeld
            seen: step.model.dotSeen
            tint: Theme.cyan
            tintGlow: Theme.cyanGlow
        }
        OnboardingPaddlePad {
            width: (parent.width - 14) / 2
            label: "Traço"
            height: step.compact ? 110 : 150
            keyLabel: step.model.dashKeyLabel
            lit: step.model.dashHeld
            seen: step.model.dashSeen
            tint: Theme.amber
            tintGlow: Theme.amberGlow
        }
    }

    Item {
        width: parent.width
        height: startButton.height
        ActionButton {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            ghost: true
            iconName: "arrow-left"
            text: "Voltar"
            onClicked: step.model.back()
        }
        Row {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10
            ActionButton {
                visible: !(step.model.dotSeen && step.model.dashSeen)
                anchors.verticalCenter: parent.verticalCenter
                ghost: true
                text: "Pular teste"
                onClicked: step.model.finish()
            }
            ActionButton {
                id: startButton
                primary: true
                big: true
                arrow: true
                text: "Começar pelas letras"
                enabled: step.model.dotSeen && step.model.dashSeen
                enterPriority: 1
                onClicked: step.model.finish()
            }
        }
    }
}
