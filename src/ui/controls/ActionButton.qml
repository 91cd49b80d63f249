import QtQuick
import QtQuick.Templates as T
import Tonikey

// The button of every screen: plain, primary, ghost or danger, optionally big, with an icon, a
// trailing arrow and a key hint. It never keeps keyboard focus after a click.
T.Button {
    id: control
    property bool primary: false
    property bool ghost: false
    property bool danger: false
    property bool big: false
    property string iconName: ""
    property bool arrow: false
    property string keyHint: ""
    // Enter clicks the visible enabled button with the highest priority; 0 takes no part.
    property int enterPriority: 0

    readonly property color foreground: primary ? Theme.textOnAmber
                                      : danger && hovered ? Theme.bad
                                      : ghost && !hovered ? Theme.muted : Theme.text

    focusPolicy: Qt.TabFocus
    opacity: enabled ? 1 : 0.4
    implicitHeight: big ? 48 : 38
    implicitWidth: Math.max(implicitHeight, implicitContentWidth + leftPadding + rightPadding)
    leftPadding: big ? 22 : 16
    rightPadding: leftPadding
    spacing: 8
    font.family: Theme.textFont
    font.pixelSize: big ? 15 : Theme.fontSize
    font.weight: Font.DemiBold

    onClicked: FocusRelease.release(control)

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }

    background: Item {
        SoftGlow {
            visible: control.primary && control.enabled
            anchors.centerIn: parent
            spread: 10
            width: parent.width + 2 * spread
            height: parent.height + 2 * spread
            cornerRadius: Theme.smallRadius
            color: Theme.tint(Theme.amberDeep, control.hovered ? 0.34 : 0.22)
        }
        RoundedBox {
            anchors.fill: parent
            radius: Theme.smallRadius
            visible: !control.primary
            color: control.danger && control.hovered ? Theme.tint(Theme.bad, 0.12)
                 : control.ghost ? (control.hovered ? Theme.panel : "transparent")
                 : control.hovered || control.down ? Theme.line2 : Theme.panel2
            border.width: control.ghost && !control.visualFocus ? 0 : 1
            border.color: control.visualFocus ? Theme.amber
                        : control.danger && control.hovered ? Theme.tint(Theme.bad, 0.45)
                        : Theme.line2
            Behavior on color {
                ColorAnimation { duration: Theme.fast }
            }
        }
        RoundedBox {
            anchors.fill: parent
            radius: Theme.smallRadius
            visible: control.primary
            border.width: control.visualFocus ? 2 : 0
            border.color: Theme.text
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: control.hovered ? Theme.amberHover : Theme.amber }
                GradientStop { position: 1; color: Theme.amber2 }
            }
        }
    }

    contentItem: Row {
        spacing: control.spacing
        Icon {
            visible: control.iconName !== ""
            anchors.verticalCenter: parent.verticalCenter
            name: control.iconName
            color: control.foreground
            width: control.big ? 20 : 18
            height: width
        }
        ThemedText {
            visible: text !== ""
            anchors.verticalCenter: parent.verticalCenter
            text: control.text
            font: control.font
            color: control.foreground
        }
        Icon {
            visible: control.arrow
            anchors.verticalCenter: parent.verticalCenter
            name: "arrow-right"
            color: control.foreground
            width: control.big ? 20 : 18
            height: width
        }
        KeyCap {
            visible: control.keyHint !== ""
            anchors.verticalCenter: parent.verticalCenter
            text: control.keyHint
            darkSurface: !control.primary
        }
    }
}
