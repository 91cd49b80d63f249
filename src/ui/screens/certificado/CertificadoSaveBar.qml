import QtQuick
import Tonikey

// The printed name, the two ways to save, and what the last save did.
Column {
    id: bar
    required property CertificadoModel model
    readonly property bool busy: model.saving !== CertificadoModel.None
    spacing: 14

    Panel {
        width: bar.width
        implicitHeight: row.implicitHeight + 36
        Flow {
            id: row
            x: 20
            y: 18
            width: parent.width - 40
            spacing: 14
            Column {
                width: Math.min(row.width, 420)
                spacing: 8
                ThemedText {
                    text: "Nome no certificado"
                    color: Theme.muted
                    font.pixelSize: Theme.smallSize
                }
                OnboardingField {
                    width: parent.width
                    text: bar.model.name
                    Accessible.name: "Nome no certificado"
                    onTextEdited: bar.model.name = text
                }
            }
            Row {
                spacing: 10
                ActionButton {
                    primary: true
                    big: true
                    iconName: "download"
                    enabled: !bar.busy
                    text: bar.model.saving === CertificadoModel.Pdf ? "Gerando PDF…" : "Salvar PDF"
                    onClicked: bar.model.savePdf()
                }
                ActionButton {
                    big: true
                    iconName: "rosette"
                    enabled: !bar.busy
                    text: bar.model.saving === CertificadoModel.Png ? "Gerando imagem…" : "Salvar PNG"
                    onClicked: bar.model.savePng()
                }
            }
        }
    }

    Panel {
        visible: bar.model.savedPath !== ""
        width: bar.width
        implicitHeight: saved.implicitHeight + 28
        color: Theme.tint(Theme.ok, 0.08)
        border.color: Theme.tint(Theme.ok, 0.35)
        Flow {
            id: saved
            x: 18
            y: 14
            width: parent.width - 36
            spacing: 10
            ThemedText {
                height: 34
                verticalAlignment: Text.AlignVCenter
                text: bar.model.savedNotice
            }
            ThemedText {
                height: 34
                verticalAlignment: Text.AlignVCenter
                text: bar.model.savedPath
                mono: true
                color: Theme.ok
                wrapMode: Text.WrapAnywhere
                width: Math.min(implicitWidth, saved.width)
            }
            ActionButton {
                ghost: true
                text: bar.model.revealLabel
                onClicked: bar.model.reveal()
            }
        }
    }

    Panel {
        visible: bar.model.errorNotice !== ""
        width: bar.width
        implicitHeight: errorText.implicitHeight + 28
        color: Theme.tint(Theme.bad, 0.08)
        border.color: Theme.tint(Theme.bad, 0.4)
        ThemedText {
            id: errorText
            x: 18
            y: 14
            width: parent.width - 36
            wrapMode: Text.WordWrap
            color: Theme.bad
            text: bar.model.errorNotice
        }
    }
}
