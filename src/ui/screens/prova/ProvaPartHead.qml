import QtQuick
import Tonikey

// "Parte n de 2", the part's heading and, on the right, what the part shows there.
Item {
    id: head
    property string kicker: ""
    property string heading: ""
    default property alias trailing: trailingRow.data

    implicitHeight: column.implicitHeight

    Column {
        id: column
        spacing: 4
        ThemedText {
            text: head.kicker.toUpperCase()
            color: Theme.amber
            font.pixelSize: Theme.captionSize
            font.weight: Font.Bold
            font.letterSpacing: 1.6
        }
        ThemedText {
            text: head.heading
            font.pixelSize: Theme.titleSize
            font.weight: Font.Bold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
    }
    Row {
        id: trailingRow
        anchors.right: parent.right
        anchors.bottom: column.bottom
        spacing: 10
    }
}
