pragma ComponentBehavior: Bound
import QtQuick
import Tonikey

// "Créditos e avisos".
Panel {
    id: card
    implicitHeight: body.implicitHeight + 48

    readonly property var lines: [
        "Concepção, conteúdo e direção: <b>Davor Quimel</b> (PR8JVN).",
        "Feito em C++ com Qt Quick e SDL2. Tipografia: Inter, JetBrains Mono e Playfair Display, sob a SIL Open Font License.",
        "A prova final segue o formato publicado para a prova de telegrafia de radioamador; as frases foram escritas para o app.",
        "O Tonikey é independente e não tem vínculo com a Anatel. O certificado comprova a conclusão do curso, não substitui a habilitação oficial.",
        "73 e bons contatos!"
    ]

    Column {
        id: body
        x: 24
        y: 24
        width: parent.width - 48
        spacing: 10
        ThemedText {
            text: "Créditos e avisos"
            font.pixelSize: 18
            font.weight: Font.DemiBold
        }
        Repeater {
            model: card.lines
            delegate: Row {
                required property string modelData
                width: body.width
                spacing: 10
                RoundedBox {
                    y: 8
                    width: 5
                    height: 5
                    radius: 2.5
                    color: Theme.amber
                }
                ThemedText {
                    width: parent.width - 15
                    wrapMode: Text.WordWrap
                    textFormat: Text.StyledText
                    color: Theme.muted
                    font.pixelSize: Theme.smallSize + 1
                    text: parent.modelData
                }
            }
        }
    }
}
