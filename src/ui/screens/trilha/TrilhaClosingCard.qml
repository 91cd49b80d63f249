import QtQuick
import Tonikey

// After the trail: where practice goes on.
Panel {
    id: card
    signal open(string screenId)

    implicitHeight: body.implicitHeight + 40

    Column {
        id: body
        x: 24
        y: 20
        width: card.width - 48
        spacing: 6
        ThemedText {
            text: "DEPOIS DA TRILHA"
            color: Theme.cyan
            font.pixelSize: Theme.captionSize
            font.weight: Font.Bold
            font.letterSpacing: 1.4
        }
        ThemedText {
            text: "Prática no ar"
            font.pixelSize: 19
            font.weight: Font.Bold
        }
        ThemedText {
            width: Math.min(parent.width, 680)
            text: "Cópia de grupos pelo método Koch, palavras, indicativos e QSOs completos com o paddle."
            wrapMode: Text.WordWrap
            color: Theme.muted
            lineHeight: 1.3
        }
        Item {
            width: 1
            height: 6
        }
        Row {
            spacing: 10
            ActionButton {
                text: "Cópia Koch"
                iconName: "ear"
                onClicked: card.open("koch")
            }
            ActionButton {
                text: "Transmissão"
                iconName: "telegraph"
                onClicked: card.open("transmissao")
            }
        }
    }
}
