import QtQuick
import Tonikey

// A labelled setting: the label (with an optional control on its right), the control below and
// a muted hint.
Column {
    id: row
    property string label: ""
    property string hint: ""
    // Beside the label, right-aligned (a switch, a save button).
    property alias trailing: trailingSlot.data
    default property alias content: contentSlot.data

    width: parent ? parent.width : 0
    spacing: 10

    Item {
        width: row.width
        height: Math.max(caption.implicitHeight, trailingSlot.childrenRect.height)
        visible: row.label !== ""
        ThemedText {
            id: caption
            anchors.left: parent.left
            anchors.right: trailingSlot.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: row.label
            font.weight: Font.Medium
            wrapMode: Text.WordWrap
        }
        Item {
            id: trailingSlot
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: childrenRect.width
            height: childrenRect.height
        }
    }
    Item {
        id: contentSlot
        width: row.width
        height: childrenRect.height
    }
    ThemedText {
        visible: row.hint !== ""
        width: row.width
        text: row.hint
        wrapMode: Text.WordWrap
        color: Theme.muted
        font.pixelSize: Theme.smallSize
    }
}
