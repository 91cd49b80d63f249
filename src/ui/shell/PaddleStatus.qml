pragma ComponentBehavior: Bound
import QtQuick
import Tonikey

// Three lamps: the dot and dash paddles held, and the sidetone sounding.
Panel {
    id: panel
    property bool compact: false

    implicitHeight: lamps.implicitHeight + (compact ? 14 : 20)
    radius: Theme.smallRadius
    Accessible.role: Accessible.Grouping
    Accessible.name: "Estado do paddle"

    PaddleStatusModel {
        id: status
    }

    Row {
        id: lamps
        anchors.centerIn: parent
        spacing: 6
        Repeater {
            model: [
                { lit: status.dot, color: Theme.cyan, glow: Theme.cyanGlow, caption: status.dotCaption, tip: status.dotTooltip },
                { lit: status.dash, color: Theme.amber, glow: Theme.amberGlow, caption: status.dashCaption, tip: status.dashTooltip },
                { lit: status.tone, color: Theme.warmWhite, glow: Theme.warmGlow, caption: status.toneCaption, tip: "Tom lateral" }
            ]
            delegate: Item {
                id: lamp
                required property var modelData
                width: (panel.width - 24) / 3
                height: column.implicitHeight
                Column {
                    id: column
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: panel.compact ? 4 : 6
                    Item {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 14
                        height: 14
                        SoftGlow {
                            visible: lamp.modelData.lit
                            anchors.centerIn: parent
                            spread: 8
                            width: parent.width + 2 * spread
                            height: width
                            cornerRadius: 7
                            color: lamp.modelData.glow
                        }
                        RoundedBox {
                            anchors.fill: parent
                            radius: 7
                            color: lamp.modelData.lit ? lamp.modelData.color : Theme.tint(Theme.white, 0.08)
                            border.color: Theme.tint(Theme.white, 0.12)
                        }
                    }
                    ThemedText {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: lamp.modelData.caption
                        mono: true
                        font.pixelSize: 11
                        color: lamp.modelData.lit ? Theme.text : Theme.muted
                        width: Math.min(implicitWidth, lamp.width)
                        elide: Text.ElideRight
                    }
                }
                HoverHandler {
                    id: hover
                }
                Tip {
                    visible: hover.hovered
                    text: lamp.modelData.tip
                }
            }
        }
    }
}
