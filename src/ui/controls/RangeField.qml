import QtQuick
import QtQuick.Templates as T
import Tonikey

// A labelled slider: the value in amber monospace with its unit, the track filled up to it and a
// hint below. Moving reports the new number at once through change().
Column {
    id: root
    property string label: ""
    property real value: 0
    property real min: 0
    property real max: 100
    property real step: 1
    property string unit: ""
    property string hint: ""
    // Digits shown after the decimal point; -1 shows the value as it is.
    property int decimals: -1
    signal change(real value)

    spacing: 8

    Item {
        width: parent.width
        height: Math.max(name.implicitHeight, figure.implicitHeight)
        ThemedText {
            id: name
            anchors.left: parent.left
            anchors.right: figure.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            elide: Text.ElideRight
            font.weight: Font.Medium
        }
        Row {
            id: figure
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 5
            ThemedText {
                id: figureValue
                text: root.decimals >= 0 ? root.value.toFixed(root.decimals) : String(root.value)
                mono: true
                color: Theme.amber
                font.weight: Font.DemiBold
            }
            ThemedText {
                visible: root.unit !== ""
                anchors.baseline: figureValue.baseline
                text: root.unit
                color: Theme.muted
                font.pixelSize: Theme.smallSize
            }
        }
    }

    T.Slider {
        id: slider
        width: parent.width
        height: 22
        from: root.min
        to: root.max
        stepSize: root.step > 0 ? root.step : 1
        snapMode: T.Slider.SnapAlways
        value: root.value
        focusPolicy: Qt.TabFocus
        Accessible.name: root.label
        onMoved: root.change(RangeScale.snap(value, root.min, root.max, root.step))
        onPressedChanged: if (!pressed) FocusRelease.release(slider)

        background: RoundedBox {
            x: slider.leftPadding
            y: (slider.height - height) / 2
            width: slider.availableWidth
            height: 6
            radius: 3
            color: Theme.line2
            RoundedBox {
                width: parent.width * RangeScale.fraction(slider.value, root.min, root.max)
                height: parent.height
                radius: 3
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: Theme.amber2 }
                    GradientStop { position: 1; color: Theme.amber }
                }
            }
        }
        handle: RoundedBox {
            x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
            y: (slider.height - height) / 2
            width: 18
            height: 18
            radius: 9
            color: Theme.text
            border.width: slider.visualFocus ? 3 : 0
            border.color: Theme.amber
            HoverHandler {
                cursorShape: Qt.PointingHandCursor
            }
        }
    }

    ThemedText {
        visible: root.hint !== ""
        width: parent.width
        text: root.hint
        wrapMode: Text.WordWrap
        color: Theme.muted
        font.pixelSize: Theme.smallSize
    }
}
