import QtQuick
import Tonikey

// One rule of the exam on the introduction: an icon, its heading and the rule.
Panel {
    id: rule
    property string iconName: ""
    property color tint: Theme.amber
    property string heading: ""
    property string body: ""

    implicitHeight: column.implicitHeight + 40

    Column {
        id: column
        x: 20
        y: 20
        width: rule.width - 40
        spacing: 10
        Icon {
            width: 26
            height: 26
            name: rule.iconName
            color: rule.tint
        }
        ThemedText {
            width: parent.width
            text: rule.heading
            font.pixelSize: 16
            font.weight: Font.DemiBold
        }
        ThemedText {
            width: parent.width
            text: rule.body
            color: Theme.muted
            wrapMode: Text.WordWrap
        }
    }
}
