pragma ComponentBehavior: Bound
import QtQuick
import Tonikey

// The result: passed or not, both parts' rings and the review of every character.
Column {
    id: result
    required property ProvaModel model
    spacing: 20

    Panel {
        width: result.width
        implicitHeight: Math.max(textColumn.implicitHeight, rings.implicitHeight) + 48
        color: result.model.passed ? Theme.tint(Theme.ok, 0.06) : Theme.tint(Theme.amber, 0.06)
        border.color: result.model.passed ? Theme.tint(Theme.ok, 0.35) : Theme.tint(Theme.amber, 0.3)

        Column {
            id: textColumn
            x: 26
            y: 24
            width: parent.width - 52 - rings.width - 24
            spacing: 12
            ThemedText {
                text: (result.model.passed ? "Aprovado" : "Ainda não foi desta vez").toUpperCase()
                color: result.model.passed ? Theme.ok : Theme.amber
                font.pixelSize: Theme.captionSize
                font.weight: Font.Bold
                font.letterSpacing: 1.6
            }
            ThemedText {
                width: parent.width
                wrapMode: Text.WordWrap
                text: result.model.resultTitle
                font.pixelSize: Theme.titleSize
                font.weight: Font.Bold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            ThemedText {
                width: parent.width
                wrapMode: Text.WordWrap
                color: Theme.muted
                text: result.model.passed
                      ? "Você atingiu a nota mínima nas duas partes da prova. Seu certificado de conclusão está pronto para ser emitido."
                      : "É preciso acertar pelo menos 70% em cada parte. Revise os caracteres que escaparam abaixo e volte à prova quando quiser."
            }
            Flow {
                visible: result.model.passed
                width: parent.width
                spacing: 12
                OnboardingField {
                    width: Math.min(380, parent.width)
                    placeholderText: "Seu nome completo para o certificado"
                    text: result.model.certificateName
                    Accessible.name: "Nome no certificado"
                    onTextEdited: result.model.certificateName = text
                }
                ActionButton {
                    primary: true
                    big: true
                    iconName: "rosette"
                    text: "Emitir certificado"
                    enabled: result.model.canIssue
                    onClicked: result.model.issueCertificate()
                }
            }
            Flow {
                visible: !result.model.passed
                width: parent.width
                spacing: 10
                ActionButton {
                    primary: true
                    big: true
                    iconName: "repeat"
                    text: "Fazer outra prova"
                    onClicked: result.model.retry()
                }
                ActionButton {
                    iconName: "ear"
                    text: "Treinar cópia"
                    onClicked: result.model.navigate("koch")
                }
                ActionButton {
                    iconName: "telegraph"
                    text: "Treinar transmissão"
                    onClicked: result.model.navigate("transmissao")
                }
            }
        }

        Row {
            id: rings
            anchors.right: parent.right
            anchors.rightMargin: 26
            y: 24
            spacing: 24
            Repeater {
                model: [
                    { caption: "Transmissão", value: result.model.txAccuracy, ok: result.model.txPassed },
                    { caption: "Recepção", value: result.model.rxAccuracy, ok: result.model.rxPassed }
                ]
                delegate: Column {
                    required property var modelData
                    spacing: 8
                    ProgressRing {
                        size: 132
                        stroke: 11
                        value: parent.modelData.value
                        hue: parent.modelData.ok ? 145 : 0
                        text: Math.round(parent.modelData.value * 100) + "%"
                        caption: parent.modelData.caption
                    }
                    ThemedText {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: parent.modelData.ok ? "✓ aprovado" : "✕ abaixo de 70%"
                        color: parent.modelData.ok ? Theme.ok : Theme.bad
                        font.pixelSize: Theme.smallSize
                    }
                }
            }
        }
    }

    ProvaMarkCells {
        width: result.width
        heading: "Recepção: sua cópia"
        badge: result.model.rxBadge
        passed: result.model.rxPassed
        marks: result.model.rxMarks
    }
    ProvaMarkCells {
        width: result.width
        heading: "Transmissão: o que você enviou"
        badge: result.model.txBadge
        passed: result.model.txPassed
        marks: result.model.txMarks
        note: "Cada letra tem a sua vez na transmissão: o que foi enviado no lugar dela conta como certo ou errado."
    }
}
