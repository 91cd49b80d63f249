pragma ComponentBehavior: Bound
import QtQuick
import Tonikey

// "Trilha": one ring per stage of the learner's list, three to a row.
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
            text: "Trilha"
            font.pixelSize: 16
            font.weight: Font.Bold
        }
        Grid {
            id: rings
            width: parent.width
            columns: 3
            rowSpacing: 16
            Repeater {
                model: panel.model.stages
                delegate: Column {
                    id: stage
                    required property string title
                    required property int hue
                    required property real score
                    required property string percent
                    width: rings.width / 3
                    spacing: 8
                    ProgressRing {
                        anchors.horizontalCenter: parent.horizontalCenter
                        value: stage.score
                        size: 78
                        stroke: 7
                        hue: stage.hue + 20
                        text: stage.percent
                    }
                    ThemedText {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: stage.title
                        color: Theme.muted
                        font.pixelSize: Theme.smallSize
                        elide: Text.ElideRight
                    }
                }
            }
        }
    }
}
