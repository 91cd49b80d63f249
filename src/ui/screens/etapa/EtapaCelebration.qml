import QtQuick
import Tonikey

// Shown while the selected block is complete: the headline, the text and the way on.
RoundedBox {
    id: banner
    required property EtapaModel runner

    implicitHeight: row.implicitHeight + 36
    radius: Theme.radius
    color: Theme.tint(Theme.ok, 0.08)
    border.color: Theme.okGlow

    Item {
        id: row
        x: 22
        y: 18
        width: parent.width - 44
        implicitHeight: Math.max(texts.implicitHeight, buttons.implicitHeight)

        Column {
            id: texts
            anchors.left: parent.left
            anchors.right: buttons.left
            anchors.rightMargin: 18
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            Row {
                spacing: 8
                Icon {
                    name: "sparkle"
                    color: Theme.ok
                    width: 18
                    height: 18
                    anchors.verticalCenter: parent.verticalCenter
                }
                ThemedText {
                    text: banner.runner.headline
                    font.pixelSize: 18
                    font.weight: Font.Bold
                }
            }
            ThemedText {
                width: parent.width
                text: banner.runner.celebrationText
                wrapMode: Text.WordWrap
                color: Theme.muted
            }
        }
        Row {
            id: buttons
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10
            ActionButton {
                visible: banner.runner.practiceButton !== ""
                text: banner.runner.practiceButton
                onClicked: banner.runner.practise()
            }
            ActionButton {
                visible: banner.runner.primaryLabel !== ""
                primary: true
                text: banner.runner.primaryLabel
                arrow: true
                keyHint: "Enter"
                enterPriority: 2
                onClicked: banner.runner.celebrationPrimary()
            }
        }
    }
}
