pragma ComponentBehavior: Bound
import QtQuick
import Tonikey

// The transmission part of the exam: the sentence keyed letter by letter, with no way back.
Column {
    id: part
    required property ProvaModel model
    spacing: 20

    ProvaPartHead {
        width: part.width
        kicker: "Parte 1 de 2"
        heading: "Transmissão"
        ThemedText {
            text: part.model.keyedCount + " / " + part.model.transmitTotal
            mono: true
            color: Theme.muted
        }
    }

    Flow {
        width: part.width
        spacing: 6
        ThemedText {
            height: 28
            verticalAlignment: Text.AlignVCenter
            color: Theme.muted
            text: "Transmita a letra destacada com o paddle. Também vale o método da prova: teclas"
        }
        KeyCap { text: "." }
        ThemedText { height: 28; verticalAlignment: Text.AlignVCenter; color: Theme.muted; text: "e" }
        KeyCap { text: "-" }
        ThemedText { height: 28; verticalAlignment: Text.AlignVCenter; color: Theme.muted; text: ", com" }
        KeyCap { text: "Espaço" }
        ThemedText {
            height: 28
            verticalAlignment: Text.AlignVCenter
            color: Theme.muted
            text: "para fechar o caractere. Não há como voltar: se errar, siga para a próxima."
        }
    }

    RoundedBox {
        width: part.width
        height: 6
        radius: 3
        color: Theme.line2
        RoundedBox {
            width: parent.width * (part.model.transmitTotal > 0 ? part.model.keyedCount / part.model.transmitTotal : 0)
            height: parent.height
            radius: 3
            color: Theme.amber
        }
    }

    Panel {
        width: part.width
        implicitHeight: sentence.implicitHeight + 36
        Flow {
            id: sentence
            x: 18
            y: 18
            width: parent.width - 36
            spacing: 2
            Repeater {
                model: part.model.cells
                delegate: Item {
                    id: cell
                    required property string character
                    required property string pattern
                    required property int cellState
                    required property bool wordStart
                    readonly property bool current: cellState === ProvaCellList.Current
                    width: box.width + (wordStart && index > 0 ? 14 : 0)
                    height: box.height
                    required property int index
                    RoundedBox {
                        id: box
                        anchors.right: parent.right
                        width: Math.max(26, patternText.implicitWidth + 6)
                        height: 50
                        radius: 6
                        color: cell.current ? Theme.tint(Theme.amber, 0.16) : "transparent"
                        border.width: cell.current ? 1 : 0
                        border.color: Theme.amber
                        ThemedText {
                            anchors.horizontalCenter: parent.horizontalCenter
                            y: 6
                            text: cell.character
                            mono: true
                            font.pixelSize: 18
                            font.weight: Font.DemiBold
                            color: cell.current ? Theme.amber
                                 : cell.cellState === ProvaCellList.Keyed ? Theme.text : Theme.faint
                        }
                        ThemedText {
                            id: patternText
                            anchors.horizontalCenter: parent.horizontalCenter
                            y: 31
                            text: cell.pattern
                            mono: true
                            font.pixelSize: 10
                            color: cell.current ? Theme.amber : Theme.muted
                        }
                    }
                }
            }
        }
    }

    Panel {
        width: part.width
        implicitHeight: 92
        Row {
            x: 22
            anchors.verticalCenter: parent.verticalCenter
            spacing: 22
            ThemedText {
                anchors.verticalCenter: parent.verticalCenter
                text: "Caractere atual"
                color: Theme.muted
            }
            ThemedText {
                anchors.verticalCenter: parent.verticalCenter
                text: part.model.currentExpected
                mono: true
                color: Theme.amber
                font.pixelSize: 44
                font.weight: Font.Bold
            }
            MorseGlyph {
                anchors.verticalCenter: parent.verticalCenter
                visible: part.model.currentPattern !== ""
                code: part.model.currentPattern
                size: "lg"
            }
            ThemedText {
                anchors.verticalCenter: parent.verticalCenter
                visible: part.model.currentPattern === ""
                text: "aguardando o paddle…"
                color: Theme.faint
            }
        }
    }

    Item {
        width: part.width
        height: endButton.implicitHeight
        ActionButton {
            id: endButton
            anchors.right: parent.right
            ghost: true
            text: "Encerrar transmissão"
            onClicked: part.model.endTransmit()
        }
    }
}
