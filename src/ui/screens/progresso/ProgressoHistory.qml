pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tonikey

// "Histórico": the recent entries, newest first.
Panel {
    id: panel
    property ProgressoModel model

    // Column widths as shares of the table.
    readonly property var shares: [0.2, 0.16, 0.24, 0.13, 0.13, 0.14]

    implicitHeight: body.implicitHeight + 44

    Column {
        id: body
        x: 22
        y: 22
        width: parent.width - 44
        spacing: 10
        ThemedText {
            text: "Histórico"
            font.pixelSize: 16
            font.weight: Font.Bold
        }
        Row {
            width: parent.width
            Repeater {
                model: ["Quando", "Tipo", "Detalhe", "Precisão", "Velocidade", "Duração"]
                delegate: ThemedText {
                    required property string modelData
                    required property int index
                    width: body.width * panel.shares[index]
                    text: modelData.toUpperCase()
                    color: Theme.faint
                    font.pixelSize: Theme.captionSize
                    font.weight: Font.DemiBold
                    font.letterSpacing: 1.1
                }
            }
        }
        Repeater {
            model: panel.model.history
            delegate: Item {
                id: row
                required property string when
                required property string kind
                required property string detail
                required property string accuracy
                required property int grade
                required property string speed
                required property string duration
                readonly property color gradeColour: grade === HistoryList.Good ? Theme.ok
                                                   : grade === HistoryList.Poor ? Theme.bad : Theme.amber

                width: body.width
                height: 36
                Rectangle {
                    anchors.top: parent.top
                    width: parent.width
                    height: 1
                    color: Theme.line
                }
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    ThemedText {
                        width: body.width * panel.shares[0]
                        text: row.when
                        mono: true
                        font.pixelSize: Theme.smallSize
                        color: Theme.muted
                    }
                    ThemedText {
                        width: body.width * panel.shares[1]
                        text: row.kind
                        elide: Text.ElideRight
                    }
                    ThemedText {
                        width: body.width * panel.shares[2]
                        text: row.detail
                        color: Theme.muted
                        elide: Text.ElideRight
                    }
                    Item {
                        width: body.width * panel.shares[3]
                        height: 22
                        RoundedBox {
                            width: badge.implicitWidth + 16
                            height: 22
                            radius: 11
                            color: Theme.tint(row.gradeColour, 0.14)
                            border.color: Theme.tint(row.gradeColour, 0.4)
                            ThemedText {
                                id: badge
                                anchors.centerIn: parent
                                text: row.accuracy
                                mono: true
                                font.pixelSize: Theme.smallSize
                                font.weight: Font.DemiBold
                                color: row.gradeColour
                            }
                        }
                    }
                    ThemedText {
                        width: body.width * panel.shares[4]
                        text: row.speed
                        mono: true
                        font.pixelSize: Theme.smallSize
                    }
                    ThemedText {
                        width: body.width * panel.shares[5]
                        text: row.duration
                        mono: true
                        font.pixelSize: Theme.smallSize
                    }
                }
            }
        }
    }
}
