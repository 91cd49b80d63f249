import QtQuick
import QtQuick.Templates as T
import Tonikey

// The card of a path step: kicker, title, subtitle, text, an optional progress bar, the status
// and the action. The whole card is the button.
T.AbstractButton {
    id: card
    property real hue: 36
    property bool glowing: false
    property string kicker: ""
    property string title: ""
    property string subtitle: ""
    property string blurb: ""
    property real score: 0
    property bool showBar: false
    property string status: ""
    property bool statusDone: false
    property string actionText: ""

    readonly property color tint: Qt.hsla(hue / 360, 1, 0.64, 1)

    focusPolicy: Qt.TabFocus
    hoverEnabled: true
    implicitHeight: body.implicitHeight + 40
    opacity: enabled ? 1 : 0.55
    Accessible.name: kicker + ": " + title

    onClicked: FocusRelease.release(card)

    HoverHandler {
        cursorShape: card.enabled ? Qt.PointingHandCursor : Qt.ForbiddenCursor
    }

    background: Item {
        SoftGlow {
            visible: card.glowing
            anchors.centerIn: parent
            spread: 18
            width: parent.width + 2 * spread
            height: parent.height + 2 * spread
            cornerRadius: Theme.radius
            color: Qt.hsla(card.hue / 360, 1, 0.6, 0.22)
        }
        // An opaque base, so the glow only shows around the card.
        RoundedBox {
            anchors.fill: parent
            radius: Theme.radius
            color: Theme.stepCardSurface
        }
        RoundedBox {
            anchors.fill: parent
            radius: Theme.radius
            color: card.hovered && card.enabled ? Theme.panel2 : Theme.panel
            border.width: 1
            border.color: card.glowing ? Qt.hsla(card.hue / 360, 1, 0.6, 0.45)
                        : card.visualFocus ? Theme.amber : Theme.line
        }
        RoundedBox {
            // the step's hue along the card's left edge
            x: 0
            y: 16
            width: 3
            height: parent.height - 32
            radius: 1.5
            color: card.tint
            opacity: card.enabled ? 0.85 : 0.4
        }
    }

    contentItem: Item {
        Column {
            id: body
            x: 24
            y: 20
            width: card.width - 48
            spacing: 6

            ThemedText {
                text: card.kicker.toUpperCase()
                color: card.tint
                font.pixelSize: Theme.captionSize
                font.weight: Font.Bold
                font.letterSpacing: 1.4
            }
            Row {
                width: parent.width
                spacing: 12
                ThemedText {
                    id: titleText
                    text: card.title
                    font.pixelSize: 19
                    font.weight: Font.Bold
                    elide: Text.ElideRight
                    width: Math.min(implicitWidth, parent.width - subtitleText.width - 12)
                }
                ThemedText {
                    id: subtitleText
                    anchors.baseline: titleText.baseline
                    text: card.subtitle
                    mono: true
                    color: Theme.muted
                    font.pixelSize: Theme.smallSize
                    width: Math.min(implicitWidth, parent.width * 0.45)
                    elide: Text.ElideRight
                }
            }
            ThemedText {
                width: Math.min(parent.width, 680)
                visible: text !== ""
                text: card.blurb
                wrapMode: Text.WordWrap
                color: Theme.muted
                lineHeight: 1.3
            }
            Item {
                width: parent.width
                height: 34
                RoundedBox {
                    visible: card.showBar
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(parent.width * 0.45, 320)
                    height: 6
                    radius: 3
                    color: Theme.tint(Theme.white, 0.07)
                    RoundedBox {
                        width: parent.width * Math.max(0, Math.min(1, card.score))
                        height: parent.height
                        radius: 3
                        color: card.tint
                    }
                }
                Row {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 16
                    ThemedText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: card.status
                        mono: true
                        font.pixelSize: Theme.smallSize
                        font.weight: Font.DemiBold
                        color: card.statusDone ? Theme.ok : Theme.muted
                    }
                    Row {
                        visible: card.actionText !== ""
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 6
                        ThemedText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: card.actionText
                            font.weight: Font.DemiBold
                            color: card.tint
                        }
                        Icon {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 16
                            height: 16
                            name: "arrow-right"
                            color: card.tint
                        }
                    }
                }
            }
        }
    }
}
