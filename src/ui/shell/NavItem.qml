import QtQuick
import QtQuick.Templates as T
import Tonikey

// One line of the sidebar: an entry, a group caption or the tools toggle, from a FrameModel
// entry.
T.AbstractButton {
    id: item
    required property navEntry entry
    property int density: 0
    signal activated()

    readonly property bool isCaption: entry.kind === NavEntryKind.Caption
    readonly property bool isToggle: entry.kind === NavEntryKind.Toggle
    readonly property bool active: entry.active
    readonly property int lineHeight: [40, 37, 34, 31][density]

    implicitHeight: isCaption ? [30, 26, 22, 20][density]
                  : entry.hint !== "" ? lineHeight + 12 : lineHeight
    focusPolicy: Qt.TabFocus
    hoverEnabled: !isCaption
    enabled: !isCaption
    opacity: entry.locked ? 0.4 : 1
    Accessible.role: isToggle ? Accessible.ButtonDropDown : Accessible.Button
    Accessible.name: entry.label
    Accessible.checkable: isToggle
    Accessible.checked: isToggle && entry.expanded

    onClicked: {
        item.activated()
        FocusRelease.release(item)
    }

    HoverHandler {
        enabled: !item.isCaption
        cursorShape: item.entry.inert ? Qt.ForbiddenCursor : Qt.PointingHandCursor
    }

    // The amber bar at the sidebar's left edge.
    RoundedBox {
        visible: item.active
        x: 0
        width: 3
        height: parent.height - 10
        anchors.verticalCenter: parent.verticalCenter
        radius: 1.5
        color: Theme.amber
    }

    background: RoundedBox {
        x: 10
        width: item.width - 20
        height: item.height - 2
        y: 1
        radius: 10
        visible: !item.isCaption
        color: item.active ? Theme.tint(Theme.amber, 0.12)
             : item.entry.highlight ? Theme.tint(Theme.amber, item.hovered ? 0.10 : 0.06)
             : item.hovered && !item.entry.inert ? Theme.panel : "transparent"
        border.width: item.entry.highlight ? 1 : 0
        border.color: Theme.tint(Theme.amber, 0.28)
    }

    contentItem: Item {
        ThemedText {
            visible: item.isCaption
            x: 22
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 4
            // Empty on the other lines: a hidden text is still laid out and its glyphs prepared.
            text: item.isCaption ? item.entry.label.toUpperCase() : ""
            color: Theme.faint
            font.pixelSize: 11
            font.weight: Font.Bold
            font.letterSpacing: 1.4
        }

        RoundedBox {
            id: tile
            visible: !item.isCaption
            x: 20
            anchors.verticalCenter: parent.verticalCenter
            width: 26
            height: 26
            radius: 8
            color: item.active ? Theme.amber : Theme.panel2
            Icon {
                visible: item.entry.icon !== ""
                anchors.centerIn: parent
                width: 16
                height: 16
                name: item.entry.icon
                rotation: item.isToggle && item.entry.expanded ? 90 : 0
                color: item.active ? Theme.textOnAmber : item.entry.highlight ? Theme.amber : Theme.muted
            }
            ThemedText {
                visible: item.entry.number !== ""
                anchors.centerIn: parent
                text: item.entry.number
                mono: true
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: item.active ? Theme.textOnAmber : Theme.muted
            }
        }

        Column {
            visible: !item.isCaption
            anchors.left: tile.right
            anchors.leftMargin: 11
            anchors.right: trail.left
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            spacing: 1
            ThemedText {
                width: parent.width
                text: item.isCaption ? "" : item.entry.label
                elide: Text.ElideRight
                color: item.active || item.entry.highlight ? Theme.text : Theme.tint(Theme.text, 0.86)
                font.weight: item.active ? Font.DemiBold : Font.Medium
            }
            ThemedText {
                visible: item.entry.hint !== ""
                width: parent.width
                text: item.entry.hint
                elide: Text.ElideRight
                color: Theme.muted
                font.pixelSize: 11
            }
        }

        Row {
            id: trail
            visible: !item.isCaption
            anchors.right: parent.right
            anchors.rightMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            MiniRing {
                visible: item.entry.hasRing
                value: item.entry.ring
            }
            ThemedText {
                visible: item.entry.badge !== ""
                text: item.entry.badge
                color: Theme.ok
                font.weight: Font.Bold
            }
        }
    }
}
