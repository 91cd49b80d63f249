import QtQuick
import QtQuick.Templates as T
import Tonikey

// An on/off pill with a sliding knob, amber when on. A click reports the opposite state through
// change(); the owner decides whether `on` follows.
T.AbstractButton {
    id: control
    property bool on: false
    property string label: ""
    // Whether the label is also written beside the pill (it is always the accessible name).
    property bool showLabel: true
    signal change(bool on)

    focusPolicy: Qt.TabFocus
    opacity: enabled ? 1 : 0.4
    implicitWidth: pill.width + (caption.visible ? caption.implicitWidth + 10 : 0)
    implicitHeight: 26
    // The accessibility layer of this Qt has no switch role; a checkable box is what it announces.
    Accessible.role: Accessible.CheckBox
    Accessible.name: label
    Accessible.checkable: true
    Accessible.checked: on

    onClicked: {
        FocusRelease.release(control);
        control.change(!control.on);
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }

    contentItem: Item {
        RoundedBox {
            id: pill
            width: 44
            height: 26
            radius: 13
            anchors.verticalCenter: parent.verticalCenter
            color: control.on ? Theme.amber : Theme.line2
            border.width: control.visualFocus ? 2 : 1
            border.color: control.visualFocus ? Theme.text : control.on ? Theme.amber : Theme.line2
            Behavior on color {
                ColorAnimation { duration: Theme.fast }
            }
            RoundedBox {
                width: 20
                height: 20
                radius: 10
                y: 3
                x: control.on ? parent.width - width - 3 : 3
                color: control.on ? Theme.textOnAmber : Theme.text
                Behavior on x {
                    NumberAnimation {
                        duration: Theme.fast
                        easing.type: Easing.BezierSpline
                        easing.bezierCurve: Theme.easing
                    }
                }
            }
        }
        ThemedText {
            id: caption
            visible: control.showLabel && control.label !== ""
            anchors.left: pill.right
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            text: control.label
        }
    }
}
