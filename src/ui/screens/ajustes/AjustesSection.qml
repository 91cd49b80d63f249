import QtQuick
import Tonikey

// One panel of the settings screen: its title over a column of settings.
Panel {
    id: section
    property string title: ""
    default property alias rows: body.data

    implicitHeight: body.implicitHeight + 48

    Column {
        id: body
        x: 24
        y: 22
        width: section.width - 48
        spacing: 22

        ThemedText {
            text: section.title
            font.pixelSize: 17
            font.weight: Font.DemiBold
        }
    }
}
