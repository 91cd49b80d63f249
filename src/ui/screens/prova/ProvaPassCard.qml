import QtQuick
import Tonikey

// One receive pass: its number and speed, a bar and what it is doing.
Panel {
    id: card
    property int passNumber: 1
    property int passSpeed: 15
    property int passStatus: ProvaPassList.Waiting
    property real passProgress: 0

    implicitHeight: 96
    border.color: passStatus === ProvaPassList.Playing ? Theme.cyan
                : passStatus === ProvaPassList.Pause ? Theme.amber : Theme.line

    Column {
        x: 18
        y: 16
        width: card.width - 36
        spacing: 10
        Item {
            width: parent.width
            height: title.implicitHeight
            ThemedText {
                id: title
                text: card.passNumber + "ª passagem"
                font.weight: Font.DemiBold
            }
            ThemedText {
                anchors.right: parent.right
                text: card.passSpeed + " PPM"
                mono: true
                color: Theme.amber
            }
        }
        RoundedBox {
            width: parent.width
            height: 5
            radius: 2.5
            color: Theme.line2
            RoundedBox {
                width: parent.width * card.passProgress
                height: parent.height
                radius: 2.5
                color: card.passStatus === ProvaPassList.Done ? Theme.ok : Theme.cyan
            }
        }
        ThemedText {
            text: card.passStatus === ProvaPassList.Done ? "concluída"
                : card.passStatus === ProvaPassList.Playing ? "transmitindo"
                : card.passStatus === ProvaPassList.Pause ? "pausa" : "aguardando"
            color: Theme.muted
            font.pixelSize: Theme.smallSize
        }
    }
}
