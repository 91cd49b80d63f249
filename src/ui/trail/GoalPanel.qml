pragma ComponentBehavior: Bound
import QtQuick
import Tonikey

// Each item of the block with its pips toward the stage's goal in one direction.
Panel {
    id: panel
    required property ValueListModel rows
    property string title: ""

    implicitWidth: 260
    implicitHeight: body.implicitHeight + 32

    Column {
        id: body
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 10
        ThemedText {
            text: panel.title.toUpperCase()
            color: Theme.muted
            font.pixelSize: Theme.captionSize
            font.weight: Font.DemiBold
            font.letterSpacing: 1.1
        }
        Repeater {
            model: panel.rows
            delegate: Row {
                id: goalRow
                required property string text
                required property int count
                required property int goal
                required property bool done
                spacing: 10
                ThemedText {
                    width: 64
                    anchors.verticalCenter: parent.verticalCenter
                    text: goalRow.text
                    mono: true
                    elide: Text.ElideRight
                    color: goalRow.done ? Theme.ok : Theme.text
                    font.weight: Font.DemiBold
                }
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    Repeater {
                        model: goalRow.goal
                        delegate: RoundedBox {
                            required property int index
                            width: 10
                            height: 10
                            radius: 5
                            color: index < goalRow.count ? (goalRow.done ? Theme.ok : Theme.amber)
                                                         : Theme.line2
                        }
                    }
                }
                Icon {
                    visible: goalRow.done
                    anchors.verticalCenter: parent.verticalCenter
                    name: "check"
                    color: Theme.ok
                    width: 14
                    height: 14
                }
            }
        }
    }
}
