pragma ComponentBehavior: Bound
import QtQuick
import Tonikey

// "Domínio por caractere": every character with its receiving and transmitting share, coloured
// from red to green by how well it is known once it has three recent outcomes.
Panel {
    id: panel
    property ProgressoModel model

    implicitHeight: body.implicitHeight + 44

    Column {
        id: body
        x: 22
        y: 22
        width: parent.width - 44
        spacing: 16
        ThemedText {
            text: "Domínio por caractere"
            font.pixelSize: 16
            font.weight: Font.Bold
        }
        Flow {
            id: tiles
            // As many tiles of at least 76 px as fit, sharing the row's width.
            readonly property int perRow: Math.max(1, Math.floor((width + spacing) / (76 + spacing)))
            width: parent.width
            spacing: 8
            Repeater {
                model: panel.model.heatMap
                delegate: RoundedBox {
                    id: tile
                    required property string ch
                    required property string rx
                    required property string tx
                    required property bool coloured
                    required property real mastery
                    readonly property real hue: mastery * 120 / 360

                    width: (tiles.width - (tiles.perRow - 1) * tiles.spacing) / tiles.perRow
                    height: 84
                    radius: Theme.smallRadius
                    color: coloured ? Qt.hsla(hue, 0.7, 0.5, 0.16) : Theme.panel
                    border.width: 1
                    border.color: coloured ? Qt.hsla(hue, 0.7, 0.55, 0.45) : Theme.line
                    HoverHandler {
                        id: hover
                    }
                    Tip {
                        visible: hover.hovered
                        text: tile.ch + " · RX " + tile.rx + " · TX " + tile.tx
                    }
                    Column {
                        anchors.centerIn: parent
                        spacing: 4
                        ThemedText {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: tile.ch
                            mono: true
                            font.pixelSize: 24
                            font.weight: Font.Bold
                            color: tile.coloured ? Qt.hsla(tile.hue, 0.85, 0.7, 1) : Theme.faint
                        }
                        ThemedText {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: "RX " + tile.rx
                            mono: true
                            font.pixelSize: 10
                            color: Theme.muted
                        }
                        ThemedText {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: "TX " + tile.tx
                            mono: true
                            font.pixelSize: 10
                            color: Theme.muted
                        }
                    }
                }
            }
        }
    }
}
