import QtQuick
import Tonikey

// The head of a screen: eyebrow, title, optional lead and, on the right, optional actions whose
// bottom lines up with the title's.
Item {
    id: header
    property string eyebrow: ""
    property string title: ""
    property string lead: ""
    // Written in amber right after the title.
    property string accent: ""
    default property alias actions: actionRow.data

    implicitHeight: textColumn.implicitHeight
    implicitWidth: 600

    Column {
        id: textColumn
        anchors.left: parent.left
        anchors.right: actionRow.width > 0 ? actionRow.left : parent.right
        anchors.rightMargin: actionRow.width > 0 ? 24 : 0
        spacing: 8
        ThemedText {
            visible: header.eyebrow !== ""
            width: parent.width
            text: header.eyebrow.toUpperCase()
            elide: Text.ElideRight
            color: Theme.amber
            font.pixelSize: Theme.captionSize
            font.weight: Font.Bold
            font.letterSpacing: 1.6
        }
        ThemedText {
            id: titleText
            width: parent.width
            text: header.accent === "" ? header.title
                  : titleText.escaped(header.title) + "<font color=\"" + Theme.amber + "\">"
                    + titleText.escaped(header.accent) + "</font>"
            textFormat: header.accent === "" ? Text.PlainText : Text.StyledText
            wrapMode: Text.WordWrap
            font.pixelSize: Theme.titleSize
            font.weight: Font.Bold
            font.letterSpacing: -0.4
            Accessible.role: Accessible.Heading
            Accessible.name: header.title + header.accent
            function escaped(plain: string): string {
                return plain.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
            }
        }
        ThemedText {
            visible: header.lead !== ""
            width: Math.min(parent.width, 620)
            topPadding: 2
            text: header.lead
            wrapMode: Text.WordWrap
            color: Theme.muted
            lineHeight: 1.35
        }
    }
    Row {
        id: actionRow
        anchors.right: parent.right
        y: textColumn.y + titleText.y + titleText.height - height
        spacing: 10
    }
}
