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

    readonly property var marks: GlyphMetrics.marks(code)

    // The glows first and the marks over them, each in a layer of its own: drawn one after
    // another, the marks of a whole text are drawn together.
    Repeater {
        model: root.marks
        delegate: Item {
            id: halo
            required property var modelData
            visible: !root.dim
            x: modelData.x * root.unit
            width: modelData.width * root.unit
            height: root.unit

            SoftGlow {
                anchors.centerIn: parent
                spread: Math.max(2, root.unit * 0.45)
                width: parent.width + 2 * spread
                height: parent.height + 2 * spread
                cornerRadius: root.unit / 2
                color: halo.modelData.dash ? Theme.amberGlow : Theme.cyanGlow
                opacity: 0.55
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
    Repeater {
        model: root.marks
        delegate: RoundedBox {
            required property var modelData
            x: modelData.x * root.unit
            width: modelData.width * root.unit
            height: root.unit
            radius: height / 2
            color: root.dim ? Theme.faint : modelData.dash ? Theme.amber : Theme.cyan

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
