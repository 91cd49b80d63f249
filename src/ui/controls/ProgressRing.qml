import QtQuick
import Tonikey

// A ring of progress with its figure in the middle: `text` large over a small `caption`,
// or any children placed in the centre.
Item {
    id: root
    property real value: 0
    property real size: 120
    property real stroke: 10
    property real hue: 36
    property string text: ""
    property string caption: ""
    default property alias content: slot.data

    property real shownValue: Math.max(0, Math.min(1, value))
    Behavior on shownValue {
        NumberAnimation {
            duration: 900
            easing.type: Easing.BezierSpline
            easing.bezierCurve: Theme.easing
        }
    }

    implicitWidth: size
    implicitHeight: size
    Accessible.role: Accessible.ProgressBar
    Accessible.name: caption

    RingArc {
        anchors.centerIn: parent
        margin: root.stroke * 1.4
        width: root.size + 2 * margin
        height: width
        value: root.shownValue
        stroke: root.stroke
        hue: root.hue
        trackColor: Theme.tint(Theme.white, 0.07)
    }
    Column {
        anchors.centerIn: parent
        visible: root.text !== "" || root.caption !== ""
        ThemedText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.text
            mono: true
            font.pixelSize: Math.round(root.size * 0.22)
            font.weight: Font.DemiBold
        }
        ThemedText {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: text !== ""
            text: root.caption.toUpperCase()
            color: Theme.muted
            font.pixelSize: Theme.captionSize
            font.letterSpacing: 1.2
        }
    }
    Item {
        id: slot
        anchors.centerIn: parent
        width: childrenRect.width
        height: childrenRect.height
    }
}
