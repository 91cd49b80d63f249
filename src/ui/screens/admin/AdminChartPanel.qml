pragma ComponentBehavior: Bound
import QtQuick
import Tonikey

// A daily bar chart of the last 30 days, drawn in a 600 × 150 area scaled to the panel.
Panel {
    id: panel
    property string title: ""
    property AdminChart chart
    property color tone: Theme.amber
    property int hovered: -1

    implicitHeight: 56 + 150 * area.scale + 34

    ThemedText {
        x: 20
        y: 18
        text: panel.title
        font.weight: Font.DemiBold
    }
    ThemedText {
        anchors.right: parent.right
        anchors.rightMargin: 20
        y: 18
        text: panel.chart ? panel.chart.totalText : ""
        color: Theme.muted
        font.pixelSize: Theme.smallSize
    }

    Item {
        id: area
        x: 44
        y: 56
        width: 600
        height: 150
        scale: (panel.width - 64) / 600
        transformOrigin: Item.TopLeft

        Repeater {
            model: panel.chart ? panel.chart.guides : []
            delegate: Item {
                required property int modelData
                y: 150 - modelData / Math.max(1, panel.chart.maxValue) * 144
                width: 600
                Rectangle {
                    width: 600
                    height: 1 / area.scale
                    color: Theme.line
                }
                ThemedText {
                    x: -8 / area.scale - width
                    y: -height / 2
                    text: parent.modelData
                    color: Theme.faint
                    font.pixelSize: Theme.captionSize / area.scale
                }
            }
        }
        Repeater {
            model: panel.chart
            delegate: Item {
                id: slot
                required property int index
                required property real barX
                required property real barWidth
                required property real barHeight
                required property real barRadius
                required property string tip
                required property string dayLabel
                x: barX
                width: barWidth
                height: 150
                RoundedBox {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: slot.barHeight
                    radius: slot.barRadius
                    color: panel.tone
                    opacity: panel.hovered === -1 || panel.hovered === slot.index ? 1 : 0.45
                }
                ThemedText {
                    y: 156
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: slot.dayLabel
                    color: Theme.faint
                    font.pixelSize: Theme.captionSize / area.scale
                }
                MouseArea {
                    anchors.fill: parent
                    hoverEnabled: true
                    onContainsMouseChanged: panel.hovered = containsMouse ? slot.index
                                                        : (panel.hovered === slot.index ? -1 : panel.hovered)
                }
                Tip {
                    visible: panel.hovered === slot.index
                    text: slot.tip
                }
            }
        }
    }
}
