pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as C
import Tonikey

// The pill fixed at the bottom right of the window: the pending automatic move, the automatic
// advance switch and "Zerar" with its menu, which opens above the pill, aligned to its right edge.
Item {
    id: dock
    required property CourseDockModel model

    // Lives on the window's content item, above the page.
    parent: Window.window ? Window.window.contentItem : null
    z: 100
    anchors.right: parent ? parent.right : undefined
    anchors.bottom: parent ? parent.bottom : undefined
    anchors.rightMargin: 22
    anchors.bottomMargin: 18
    width: pill.width
    height: pill.height

    // A press anywhere outside the dock closes the menu.
    MouseArea {
        parent: dock.parent
        anchors.fill: parent
        visible: dock.model.menuOpen
        z: 99
        onPressed: (mouse) => {
            mouse.accepted = false;
            dock.model.closeMenu();
        }
    }

    RoundedBox {
        id: pill
        width: row.implicitWidth + 28
        height: 46
        radius: height / 2
        color: Theme.bg2
        border.color: Theme.line2
        // Presses on the dock itself are not "outside".
        MouseArea { anchors.fill: parent }

        Row {
            id: row
            anchors.centerIn: parent
            spacing: 12
            ThemedText {
                anchors.verticalCenter: parent.verticalCenter
                visible: text !== ""
                text: dock.model.status
                color: Theme.ok
                font.pixelSize: Theme.smallSize
                font.weight: Font.DemiBold
            }
            Switch {
                id: autoSwitch
                anchors.verticalCenter: parent.verticalCenter
                on: dock.model.autoAdvance
                label: "Avanço automático"
                onChange: (on) => dock.model.autoAdvance = on
                C.ToolTip.visible: hovered
                C.ToolTip.delay: 400
                C.ToolTip.text: "Ao concluir uma fase ou lição, segue sozinho para a próxima"
            }
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 1
                height: 20
                color: Theme.line2
            }
            ActionButton {
                id: resetButton
                anchors.verticalCenter: parent.verticalCenter
                ghost: true
                implicitHeight: 32
                text: "Zerar"
                iconName: "refresh"
                C.ToolTip.visible: hovered
                C.ToolTip.delay: 400
                C.ToolTip.text: "Zerar uma lição ou a etapa"
                onClicked: dock.model.toggleMenu()
            }
        }
    }

    Panel {
        id: menu
        visible: dock.model.menuOpen
        anchors.right: pill.right
        anchors.bottom: pill.top
        anchors.bottomMargin: 10
        width: 290
        height: menuBody.implicitHeight + 28
        color: Theme.bg2
        border.color: Theme.line2
        MouseArea { anchors.fill: parent }

        Column {
            id: menuBody
            x: 14
            y: 14
            width: parent.width - 28
            spacing: 8

            ThemedText {
                visible: dock.model.asking < 0
                text: "Começar de novo"
                color: Theme.muted
                font.pixelSize: Theme.captionSize
                font.weight: Font.DemiBold
            }
            Repeater {
                model: dock.model.asking < 0 ? dock.model.entries : []
                delegate: ActionButton {
                    required property string modelData
                    required property int index
                    width: menuBody.width
                    ghost: true
                    danger: true
                    text: modelData
                    onClicked: dock.model.choose(index)
                }
            }
            ThemedText {
                visible: dock.model.asking >= 0
                width: parent.width
                text: dock.model.question
                wrapMode: Text.WordWrap
                font.weight: Font.DemiBold
            }
            ThemedText {
                visible: dock.model.asking >= 0
                width: parent.width
                text: "Os acertos voltam a zero e você refaz desde o começo. Não dá para desfazer."
                wrapMode: Text.WordWrap
                color: Theme.muted
                font.pixelSize: Theme.smallSize
            }
            Row {
                visible: dock.model.asking >= 0
                spacing: 8
                ActionButton {
                    danger: true
                    text: "Sim, zerar"
                    onClicked: dock.model.confirm()
                }
                ActionButton {
                    ghost: true
                    text: "Cancelar"
                    onClicked: dock.model.cancel()
                }
            }
        }
    }
}
