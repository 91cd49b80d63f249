import QtQuick
import Tonikey

// One step of the path: a round marker on the path line, and the step's card beside it.
Item {
    id: step
    property real hue: 36
    // An icon name for the marker, or empty to show `number`.
    property string marker: ""
    property string number: ""
    property bool filled: false
    property bool current: false
    property bool faint: false
    property bool last: false
    default property alias card: slot.data

    readonly property color tint: Qt.hsla(hue / 360, 1, 0.62, 1)

    implicitHeight: slot.childrenRect.height

    // The path line down to the next step.
    Rectangle {
        visible: !step.last
        x: 21
        y: 44
        width: 2
        height: step.height - 30
        color: Theme.line2
    }

    Item {
        id: markerBox
        width: 44
        height: 44
        y: 18

        SoftGlow {
            visible: step.current
            anchors.centerIn: parent
            spread: 14
            width: 44 + 2 * spread
            height: width
            cornerRadius: 22
            color: Qt.hsla(step.hue / 360, 1, 0.6, 0.45)
            // A few beats when the map appears or the window comes back, then it rests bright.
            SequentialAnimation on opacity {
                running: step.current && step.Window.active
                loops: 2
                alwaysRunToEnd: true
                NumberAnimation { from: 1; to: 0.35; duration: 1100; easing.type: Easing.InOutSine }
                NumberAnimation { from: 0.35; to: 1; duration: 1100; easing.type: Easing.InOutSine }
            }
        }
        RoundedBox {
            anchors.fill: parent
            radius: 22
            color: step.filled ? step.tint : Theme.stepMarkerSurface
            border.width: 2
            border.color: step.faint ? Theme.line2 : step.tint
            Icon {
                visible: step.marker !== ""
                anchors.centerIn: parent
                width: 20
                height: 20
                name: step.marker
                color: step.filled ? Theme.textOnAmber : step.faint ? Theme.faint : step.tint
            }
            ThemedText {
                visible: step.marker === ""
                anchors.centerIn: parent
                text: step.number
                mono: true
                font.pixelSize: 15
                font.weight: Font.Bold
                color: step.tint
            }
        }
    }

    Item {
        id: slot
        anchors.left: markerBox.right
        anchors.leftMargin: 18
        anchors.right: parent.right
        height: childrenRect.height
    }
}
