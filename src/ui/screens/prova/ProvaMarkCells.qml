pragma ComponentBehavior: Bound
import QtQuick
import Tonikey

// A graded part: its badge and every mark as a character cell.
Panel {
    id: review
    property string heading: ""
    property string badge: ""
    property bool passed: false
    property alias marks: cells.model
    property string note: ""

    implicitHeight: column.implicitHeight + 40

    Column {
        id: column
        x: 20
        y: 20
        width: review.width - 40
        spacing: 14
        Item {
            width: parent.width
            height: Math.max(headingText.implicitHeight, badgeBox.height)
            ThemedText {
                id: headingText
                anchors.verticalCenter: parent.verticalCenter
                text: review.heading
                font.pixelSize: 16
                font.weight: Font.DemiBold
            }
            RoundedBox {
                id: badgeBox
                anchors.right: parent.right
                width: badgeText.implicitWidth + 18
                height: 24
                radius: 12
                color: review.passed ? Theme.tint(Theme.ok, 0.14) : Theme.tint(Theme.bad, 0.14)
                ThemedText {
                    id: badgeText
                    anchors.centerIn: parent
                    text: review.badge
                    mono: true
                    font.pixelSize: Theme.smallSize
                    color: review.passed ? Theme.ok : Theme.bad
                }
            }
        }
        Flow {
            width: parent.width
            spacing: 2
            Repeater {
                id: cells
                delegate: RoundedBox {
                    id: cell
                    required property string expected
                    required property string actual
                    required property int mark
                    required property string tooltip
                    width: 22
                    height: 40
                    radius: 4
                    color: mark === ProvaMarkList.Wrong ? Theme.tint(Theme.bad, 0.14)
                         : mark === ProvaMarkList.Extra ? Theme.tint(Theme.white, 0.06) : "transparent"
                    ThemedText {
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: 4
                        mono: true
                        font.pixelSize: 16
                        font.weight: Font.DemiBold
                        font.strikeout: cell.mark === ProvaMarkList.Missing
                        opacity: cell.mark === ProvaMarkList.Missing ? 0.55 : 1
                        text: cell.mark === ProvaMarkList.Missing || cell.mark === ProvaMarkList.Ok ? cell.expected : cell.actual
                        color: cell.mark === ProvaMarkList.Ok ? Theme.ok
                             : cell.mark === ProvaMarkList.Extra ? Theme.muted : Theme.bad
                    }
                    ThemedText {
                        visible: cell.mark === ProvaMarkList.Wrong
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: 25
                        mono: true
                        font.pixelSize: 10
                        text: cell.expected
                        color: Theme.muted
                    }
                    HoverHandler {
                        id: hover
                    }
                    Tip {
                        visible: hover.hovered
                        text: cell.tooltip
                    }
                }
            }
        }
        ThemedText {
            visible: review.note !== ""
            width: parent.width
            wrapMode: Text.WordWrap
            color: Theme.muted
            font.pixelSize: Theme.smallSize
            text: review.note
        }
    }
}
