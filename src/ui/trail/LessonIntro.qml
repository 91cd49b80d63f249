pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as C
import Tonikey

// The lesson beside "conhecer": its number, title and idea, and its items in pairs, each a button
// that plays it; a link mark joins a pair whose second item mirrors or reverses the first.
Panel {
    id: intro
    required property string heading
    required property string title
    required property string idea
    required property ValueListModel items
    signal play(string text)

    implicitWidth: 300
    implicitHeight: body.implicitHeight + 36

    Column {
        id: body
        x: 18
        y: 18
        width: parent.width - 36
        spacing: 10
        Row {
            spacing: 6
            Icon {
                name: "book"
                color: Theme.amber
                width: 14
                height: 14
                anchors.verticalCenter: parent.verticalCenter
            }
            ThemedText {
                text: intro.heading.toUpperCase()
                color: Theme.amber
                font.pixelSize: Theme.captionSize
                font.weight: Font.Bold
                font.letterSpacing: 1.4
            }
        }
        ThemedText {
            width: parent.width
            text: intro.title
            wrapMode: Text.WordWrap
            font.pixelSize: 18
            font.weight: Font.Bold
        }
        ThemedText {
            width: parent.width
            text: intro.idea
            wrapMode: Text.WordWrap
            color: Theme.muted
            lineHeight: 1.3
        }
        Flow {
            width: parent.width
            spacing: 6
            Repeater {
                model: intro.items
                delegate: Row {
                    id: introItem
                    required property string text
                    required property string shown
                    required property string code
                    required property string gloss
                    required property bool pairStart
                    required property bool linked
                    required property int index
                    spacing: 6
                    Item {
                        // A new pair begins apart from the last.
                        visible: introItem.pairStart && introItem.index > 0
                        width: 10
                        height: 1
                    }
                    C.AbstractButton {
                        id: itemButton
                        width: Math.max(64, content.implicitWidth + 20)
                        height: 62
                        focusPolicy: Qt.TabFocus
                        C.ToolTip.visible: hovered
                        C.ToolTip.delay: 400
                        C.ToolTip.text: "Ouvir " + introItem.text
                        onClicked: intro.play(introItem.text)
                        background: RoundedBox {
                            radius: Theme.smallRadius
                            color: itemButton.hovered ? Theme.line2 : Theme.panel2
                            border.color: Theme.line
                        }
                        contentItem: Column {
                            id: content
                            spacing: 6
                            topPadding: 8
                            ThemedText {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: introItem.shown
                                mono: true
                                font.pixelSize: 18
                                font.weight: Font.Bold
                            }
                            MorseGlyph {
                                visible: introItem.code !== ""
                                anchors.horizontalCenter: parent.horizontalCenter
                                code: introItem.code
                                size: "sm"
                            }
                            ThemedText {
                                visible: introItem.code === ""
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: introItem.gloss
                                color: Theme.muted
                                font.pixelSize: Theme.captionSize
                            }
                        }
                    }
                    ThemedText {
                        visible: introItem.linked
                        anchors.verticalCenter: parent.verticalCenter
                        text: "⇄"
                        color: Theme.cyan
                    }
                }
            }
        }
    }
}
