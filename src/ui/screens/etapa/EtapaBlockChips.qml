pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as C
import Tonikey

// The row of block chips. It scrolls sideways when it overflows (the bonus stage always does),
// bringing the selected chip to 12 px from its left edge whenever the selection changes.
Flickable {
    id: strip
    required property EtapaModel runner

    readonly property bool overflows: contentWidth > width
    implicitHeight: 86
    contentWidth: chipRow.width
    contentHeight: height
    clip: true
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    interactive: overflows || runner.bonus

    Behavior on contentX {
        NumberAnimation { duration: Theme.normal; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.easing }
    }

    function bringSelected() {
        const chip = chipRepeater.itemAt(runner.selectedBlock);
        if (!chip || !overflows)
            return;
        contentX = Math.max(0, Math.min(contentWidth - width, chip.x - 12));
    }
    Connections {
        target: strip.runner
        function onBlockChanged() { strip.bringSelected() }
    }
    // The linter takes Qt.callLater for a property of unknown type; it is the Qt namespace's method.
    Component.onCompleted: Qt.callLater(bringSelected) // qmllint disable type

    WheelHandler {
        orientation: Qt.Vertical | Qt.Horizontal
        enabled: strip.overflows
        onWheel: (event) => {
            const delta = event.angleDelta.x !== 0 ? event.angleDelta.x : event.angleDelta.y;
            strip.contentX = Math.max(0, Math.min(strip.contentWidth - strip.width, strip.contentX - delta));
        }
    }

    Row {
        id: chipRow
        spacing: 8
        height: parent.height
        Repeater {
            id: chipRepeater
            model: strip.runner.chips
            delegate: C.AbstractButton {
                id: chip
                required property int index
                required property string label
                required property string content
                required property string tooltip
                required property bool open
                required property bool complete
                required property bool selected
                required property bool mono
                required property double score

                width: Math.min(220, Math.max(110, body.implicitWidth + 28))
                height: strip.height - 6
                enabled: open
                opacity: open ? 1 : 0.4
                focusPolicy: Qt.TabFocus
                C.ToolTip.visible: hovered && tooltip !== ""
                C.ToolTip.delay: 400
                C.ToolTip.text: tooltip
                onClicked: {
                    FocusRelease.release(chip);
                    strip.runner.selectBlock(index);
                }
                HoverHandler { cursorShape: chip.open ? Qt.PointingHandCursor : Qt.ArrowCursor }

                background: RoundedBox {
                    radius: Theme.smallRadius
                    color: chip.selected ? Qt.hsla(strip.runner.hue / 360, 0.8, 0.6, 0.14)
                         : chip.hovered ? Theme.line2 : Theme.panel
                    border.width: chip.selected ? 2 : 1
                    border.color: chip.selected ? Qt.hsla(strip.runner.hue / 360, 0.8, 0.62, 0.9) : Theme.line
                }
                contentItem: Column {
                    id: body
                    leftPadding: 14
                    rightPadding: 14
                    topPadding: 10
                    spacing: 6
                    Row {
                        spacing: 6
                        Icon {
                            visible: chip.complete || !chip.open
                            name: chip.complete ? "check" : "lock"
                            color: chip.complete ? Theme.ok : Theme.faint
                            width: 14
                            height: 14
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        ThemedText {
                            visible: chip.open
                            text: chip.label
                            color: Theme.muted
                            font.pixelSize: Theme.captionSize
                            font.weight: Font.DemiBold
                        }
                    }
                    ThemedText {
                        width: chip.width - 28
                        text: chip.content
                        elide: Text.ElideRight
                        mono: chip.mono
                        font.weight: Font.DemiBold
                    }
                    RoundedBox {
                        width: chip.width - 28
                        height: 3
                        radius: 1.5
                        color: Theme.line2
                        RoundedBox {
                            width: parent.width * Math.min(1, chip.score)
                            height: parent.height
                            radius: parent.radius
                            color: chip.complete ? Theme.ok : Theme.amber
                        }
                    }
                }
            }
        }
    }
}
