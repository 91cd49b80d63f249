import QtQuick
import Tonikey

// The voluntary donation: the Pix key and code to copy, and the code as a QR Code.
Panel {
    id: panel
    required property SobreModel model
    readonly property bool payloadCopied: model.copied === SobreModel.Payload
    readonly property bool keyCopied: model.copied === SobreModel.Key
    readonly property bool narrow: width < 620

    implicitHeight: Math.max(left.implicitHeight, figure.height) + 56

    Column {
        id: left
        x: 28
        y: 28
        width: parent.width - 56 - figure.width - 28
        spacing: 12

        Row {
            spacing: 6
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                width: 14
                height: 14
                name: "heart"
                color: Theme.amber
            }
            ThemedText {
                anchors.verticalCenter: parent.verticalCenter
                text: "APOIE O PROJETO"
                color: Theme.amber
                font.pixelSize: Theme.captionSize
                font.weight: Font.Bold
                font.letterSpacing: 1.6
            }
        }
        ThemedText {
            text: "O Tonikey é gratuito."
            font.pixelSize: 22
            font.weight: Font.Bold
        }
        ThemedText {
            width: parent.width
            wrapMode: Text.WordWrap
            lineHeight: 1.35
            color: Theme.muted
            text: "Se ele está ajudando você a aprender telegrafia, considere uma doação voluntária via PIX, de qualquer valor. Ela ajuda a manter o app e o material de estudo no ar. Nada muda no app para quem não doar."
        }
        RoundedBox {
            width: Math.min(parent.width, keyColumn.implicitWidth + 32)
            height: keyColumn.implicitHeight + 24
            radius: Theme.smallRadius
            color: Theme.panel2
            border.color: Theme.line2
            Column {
                id: keyColumn
                x: 16
                y: 12
                spacing: 4
                ThemedText {
                    text: "Chave PIX (e-mail)"
                    color: Theme.muted
                    font.pixelSize: Theme.captionSize
                }
                ThemedText {
                    text: panel.model.pixKey
                    mono: true
                    font.weight: Font.Bold
                }
            }
        }
        Flow {
            width: parent.width
            spacing: 8
            ActionButton {
                primary: true
                enabled: panel.model.pixPayload !== ""
                iconName: panel.payloadCopied ? "check" : "copy"
                text: panel.payloadCopied ? "Código copiado" : "Copiar PIX copia e cola"
                onClicked: panel.model.copyPayload()
            }
            ActionButton {
                iconName: panel.keyCopied ? "check" : "copy"
                text: panel.keyCopied ? "Chave copiada" : "Copiar chave"
                onClicked: panel.model.copyKey()
            }
        }
    }

    Column {
        id: figure
        anchors.right: parent.right
        anchors.rightMargin: 28
        y: 28
        width: panel.narrow ? 170 : 214
        spacing: 10
        RoundedBox {
            width: parent.width
            height: width
            radius: Theme.smallRadius
            color: Theme.qrLight
            QrCode {
                id: qr
                objectName: "pixQr"
                anchors.fill: parent
                anchors.margins: 12
                text: panel.model.pixPayload
                dark: Theme.qrDark
                light: Theme.qrLight
                quietZone: 1
                Accessible.role: Accessible.Graphic
                Accessible.name: "QR Code do PIX"
            }
        }
        ThemedText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: "Aponte a câmera do app do seu banco"
            color: Theme.muted
            font.pixelSize: Theme.smallSize
        }
    }
}
