import QtQuick
import Tonikey

// The lesson's characters with their patterns, the hint, and what was sent once graded.
Panel {
    id: side
    property KochModel model

    implicitHeight: body.implicitHeight + 40

    Column {
        id: body
        x: 20
        y: 20
        width: parent.width - 40
        spacing: 14

        ThemedText {
            text: "Caracteres desta lição"
            font.pixelSize: 15
            font.weight: Font.Bold
        }
        Flow {
            width: parent.width
            spacing: 6
            Repeater {
                model: side.model.chips
                delegate: RoundedBox {
                    id: tile
                    required property string ch
                    required property string pattern
                    required property bool learned
                    visible: learned
                    width: 64
                    height: 56
                    radius: 10
                    color: Theme.panel2
                    border.color: Theme.line
                    Column {
                        anchors.centerIn: parent
                        spacing: 6
                        ThemedText {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: tile.ch
                            mono: true
                            font.pixelSize: 18
                            font.weight: Font.Bold
                        }
                        MorseGlyph {
                            anchors.horizontalCenter: parent.horizontalCenter
                            code: tile.pattern
                            size: "xs"
                        }
                    }
                }
            }
        }
        ThemedText {
            width: parent.width
            text: "Ajuste velocidade, Farnsworth e tamanho dos grupos em Ajustes. Letras fracas aparecem com mais frequência."
            color: Theme.muted
            font.pixelSize: Theme.smallSize
            wrapMode: Text.WordWrap
            lineHeight: 1.3
        }
        ThemedText {
            width: parent.width
            visible: side.model.phase === KochModel.Resultado && side.model.sent.trim() !== ""
            text: "Enviado: " + side.model.sent
            mono: true
            color: Theme.muted
            font.pixelSize: Theme.smallSize
            wrapMode: Text.WrapAnywhere
        }
    }
}
