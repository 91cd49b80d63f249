pragma ComponentBehavior: Bound
import QtQuick
import Tonikey

// Five amber bars that stand up while something is being played.
Row {
    id: bars
    property bool on: false
    readonly property var heights: [24, 42, 58, 42, 24]

    spacing: 5
    height: 58
    Accessible.ignored: true

    Repeater {
        model: 5
        delegate: RoundedBox {
            required property int index
            y: (bars.height - height) / 2
            width: 6
            height: bars.on ? bars.heights[index] : 14
            radius: 3
            opacity: bars.on ? 1 : 0.25
            color: Theme.amber
            Behavior on height {
                NumberAnimation {
                    duration: Theme.normal
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: Theme.easing
                }
            }
            Behavior on opacity {
                NumberAnimation { duration: Theme.normal }
            }
        }
    }
}
