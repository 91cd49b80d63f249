pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes
import Tonikey

// "NPS do mês": the gauge, the average, the split of the answers, the last months and the latest
// answers.
Panel {
    id: panel
    property AdminModel model
    readonly property color styleColor: model.npsStyle === AdminModel.Great ? Theme.ok
                                      : model.npsStyle === AdminModel.Good ? Theme.amber
                                      : model.npsStyle === AdminModel.Low ? Theme.bad : Theme.faint

    implicitHeight: body.implicitHeight + 40

    Column {
        id: body
        x: 20
        y: 20
        width: parent.width - 40
        spacing: 12

        Row {
            spacing: 8
            ThemedText {
                text: "NPS do mês"
                font.weight: Font.DemiBold
            }
            ThemedText {
                text: panel.model.npsMonthText
                color: Theme.muted
                font.pixelSize: Theme.smallSize
            }
        }

        Item {
            width: 180
            height: 104
            anchors.horizontalCenter: parent.horizontalCenter
            Shape {
                anchors.fill: parent
                ShapePath {
                    strokeColor: Theme.line2
                    strokeWidth: 12
                    fillColor: "transparent"
                    capStyle: ShapePath.RoundCap
                    PathAngleArc {
                        centerX: 90
                        centerY: 94
                        radiusX: 70
                        radiusY: 70
                        startAngle: 180
                        sweepAngle: 180
                    }
                }
                ShapePath {
                    strokeColor: panel.styleColor
                    strokeWidth: panel.model.hasNpsMonth ? 12 : 0
                    fillColor: "transparent"
                    capStyle: ShapePath.RoundCap
                    PathAngleArc {
                        centerX: 90
                        centerY: 94
                        radiusX: 70
                        radiusY: 70
                        startAngle: 180
                        sweepAngle: 180 * panel.model.npsFraction
                    }
                }
            }
            ThemedText {
                anchors.horizontalCenter: parent.horizontalCenter
                y: 58
                text: panel.model.npsText
                color: panel.styleColor
                font.pixelSize: 28
                font.weight: Font.Bold
            }
            ThemedText {
                x: 4
                y: 96
                text: "-100"
                color: Theme.faint
                font.pixelSize: Theme.captionSize
            }
            ThemedText {
                anchors.right: parent.right
                y: 96
                text: "+100"
                color: Theme.faint
                font.pixelSize: Theme.captionSize
            }
        }

        Row {
            spacing: 28
            Column {
                ThemedText {
                    text: "Nota média"
                    color: Theme.muted
                    font.pixelSize: Theme.captionSize
                }
                ThemedText {
                    text: panel.model.averageText
                    mono: true
                    font.pixelSize: 18
                }
            }
            Column {
                ThemedText {
                    text: "Respostas"
                    color: Theme.muted
                    font.pixelSize: Theme.captionSize
                }
                ThemedText {
                    text: panel.model.responsesText
                    mono: true
                    font.pixelSize: 18
                }
            }
        }

        Row {
            visible: panel.model.hasNpsMonth
            width: parent.width
            height: 8
            Accessible.name: "Distribuição das respostas do mês"
            readonly property real all: Math.max(1, panel.model.promoters + panel.model.passives
                                                 + panel.model.detractors)
            Rectangle {
                width: parent.width * panel.model.promoters / parent.all
                height: 8
                color: Theme.ok
            }
            Rectangle {
                width: parent.width * panel.model.passives / parent.all
                height: 8
                color: Theme.amber
            }
            Rectangle {
                width: parent.width * panel.model.detractors / parent.all
                height: 8
                color: Theme.bad
            }
        }
        ThemedText {
            visible: panel.model.hasNpsMonth
            width: parent.width
            wrapMode: Text.WordWrap
            font.pixelSize: Theme.smallSize
            color: Theme.muted
            text: " Promotores (9–10) " + panel.model.promoters + " ·  Neutros (7–8) "
                  + panel.model.passives + " ·  Detratores (0–6) " + panel.model.detractors
        }

        Flow {
            width: parent.width
            spacing: 8
            visible: months.count > 0
            Repeater {
                id: months
                model: panel.model.npsMonths
                delegate: Column {
                    required property string label
                    required property string value
                    required property string comment
                    ThemedText {
                        text: parent.value
                        mono: true
                    }
                    ThemedText {
                        text: parent.label
                        color: Theme.muted
                        font.pixelSize: Theme.captionSize
                    }
                }
            }
        }

        ThemedText {
            text: "Últimas respostas"
            font.weight: Font.DemiBold
        }
        ThemedText {
            visible: answers.count === 0
            width: parent.width
            wrapMode: Text.WordWrap
            color: Theme.muted
            font.pixelSize: Theme.smallSize
            text: "Nenhuma resposta ainda. O app pergunta uma vez por mês, em um dia sorteado."
        }
        Repeater {
            id: answers
            model: panel.model.answers
            delegate: Row {
                id: answer
                required property int score
                required property int category
                required property string label
                required property string last
                required property string comment
                width: body.width
                spacing: 10
                RoundedBox {
                    width: 28
                    height: 28
                    radius: 6
                    color: answer.category === 2 ? Theme.ok : answer.category === 1 ? Theme.amber
                                                                                  : Theme.bad
                    ThemedText {
                        anchors.centerIn: parent
                        text: answer.score
                        color: Theme.textOnAmber
                        font.weight: Font.Bold
                    }
                }
                Column {
                    width: parent.width - 38
                    ThemedText {
                        width: parent.width
                        text: answer.label + "  ·  " + answer.last
                        elide: Text.ElideRight
                        font.pixelSize: Theme.smallSize
                    }
                    ThemedText {
                        width: parent.width
                        visible: answer.comment !== ""
                        text: answer.comment
                        wrapMode: Text.WordWrap
                        color: Theme.muted
                        font.pixelSize: Theme.smallSize
                    }
                }
            }
        }
    }
}
