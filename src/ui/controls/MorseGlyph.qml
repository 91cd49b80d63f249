pragma ComponentBehavior: Bound
import QtQuick
import Tonikey

// A Morse code drawn as cyan dots and amber dashes.
Item {
    id: root
    property string code: ""
    // xs, sm, md, lg or xl
    property string size: "md"
    property bool dim: false
    property bool animate: false

    readonly property int unit: GlyphMetrics.unitFor(size)

    implicitWidth: GlyphMetrics.widthUnits(code) * unit
    implicitHeight: unit
    Accessible.role: Accessible.StaticText
    Accessible.name: GlyphMetrics.spokenLabel(code)

    Repeater {
        model: GlyphMetrics.marks(root.code)
        delegate: Item {
            id: mark
            required property var modelData
            x: modelData.x * root.unit
            width: modelData.width * root.unit
            height: root.unit

            SoftGlow {
                visible: !root.dim
                anchors.centerIn: parent
                spread: Math.max(2, root.unit * 0.45)
                width: parent.width + 2 * spread
                height: parent.height + 2 * spread
                cornerRadius: root.unit / 2
                color: mark.modelData.dash ? Theme.amberGlow : Theme.cyanGlow
                opacity: 0.55
            }
            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: root.dim ? Theme.faint : mark.modelData.dash ? Theme.amber : Theme.cyan
            }
            NumberAnimation on scale {
                running: root.animate
                from: 0.2
                to: 1
                duration: 350
                easing.type: Easing.BezierSpline
                easing.bezierCurve: Theme.easing
            }
        }
    }
}
