import QtQuick
import Tonikey

// One line of the attempts table (or its head).
Item {
    id: row
    property bool header: false
    property string dateText: ""
    property string txText: ""
    property string rxText: ""
    property bool passedAttempt: false
    // the head's captions
    property string date: ""
    property string tx: ""
    property string rx: ""

    implicitHeight: 30

    Row {
        anchors.verticalCenter: parent.verticalCenter
        width: row.width
        ThemedText {
            width: row.width * 0.34
            text: row.header ? row.date : row.dateText
            color: row.header ? Theme.faint : Theme.text
            font.pixelSize: row.header ? Theme.captionSize : Theme.fontSize
        }
        ThemedText {
            width: row.width * 0.22
            text: row.header ? row.tx : row.txText
            mono: !row.header
            color: row.header ? Theme.faint : Theme.text
            font.pixelSize: row.header ? Theme.captionSize : Theme.fontSize
        }
        ThemedText {
            width: row.width * 0.22
            text: row.header ? row.rx : row.rxText
            mono: !row.header
            color: row.header ? Theme.faint : Theme.text
            font.pixelSize: row.header ? Theme.captionSize : Theme.fontSize
        }
        Item {
            width: row.width * 0.22
            height: 24
            ThemedText {
                visible: row.header
                anchors.verticalCenter: parent.verticalCenter
                text: "Resultado"
                color: Theme.faint
                font.pixelSize: Theme.captionSize
            }
            RoundedBox {
                visible: !row.header
                anchors.verticalCenter: parent.verticalCenter
                width: badge.implicitWidth + 16
                height: 22
                radius: 11
                color: row.passedAttempt ? Theme.tint(Theme.ok, 0.14) : Theme.tint(Theme.bad, 0.14)
                ThemedText {
                    id: badge
                    anchors.centerIn: parent
                    text: row.passedAttempt ? "Aprovado" : "Reprovado"
                    color: row.passedAttempt ? Theme.ok : Theme.bad
                    font.pixelSize: Theme.captionSize
                    font.weight: Font.DemiBold
                }
            }
        }
    }
}
