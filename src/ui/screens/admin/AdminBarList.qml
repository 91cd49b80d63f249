pragma ComponentBehavior: Bound
import QtQuick
import Tonikey

// Labels with a bar in proportion to the largest count.
Panel {
    id: panel
    property string title: ""
    property AdminRows rows
    property string emptyText: ""

    implicitHeight: body.implicitHeight + 40

    Column {
        id: body
        x: 20
        y: 20
        width: parent.width - 40
        spacing: 10
        ThemedText {
            text: panel.title
            font.weight: Font.DemiBold
        }
        ThemedText {
            visible: list.count === 0
            width: parent.width
            text: panel.emptyText
            color: Theme.muted
            font.pixelSize: Theme.smallSize
            wrapMode: Text.WordWrap
        }
        Repeater {
            id: list
            model: panel.rows
            delegate: Item {
                id: line
                required property string label
                required property string value
                required property real fraction
                width: body.width
                height: 22
                ThemedText {
                    id: name
                    width: 76
                    anchors.verticalCenter: parent.verticalCenter
                    text: line.label
                    elide: Text.ElideRight
                    font.pixelSize: Theme.smallSize
                }
                RoundedBox {
                    id: track
                    x: name.width + 6
                    width: parent.width - name.width - count.width - 12
                    height: 6
                    radius: 3
                    anchors.verticalCenter: parent.verticalCenter
                    color: Theme.line
                    RoundedBox {
                        width: parent.width * line.fraction
                        height: parent.height
                        radius: 3
                        color: Theme.amber
                    }
                }
                ThemedText {
                    id: count
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: line.value
                    mono: true
                    font.pixelSize: Theme.smallSize
                }
                MouseArea {
                    id: hover
                    anchors.fill: parent
                    hoverEnabled: true
                }
                Tip {
                    visible: hover.containsMouse
                    text: line.label + ": " + line.value
                }
            }
        }
    }
}
