pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tonikey

// One callsign of the table, or the table's head.
Item {
    id: row
    property bool header: false
    property string callsign: ""
    property bool isOnline: false
    property string versionText: ""
    property string systemText: ""
    property string sinceText: ""
    property string lastText: ""

    implicitHeight: 30

    RowLayout {
        anchors.fill: parent
        spacing: 10
        RoundedBox {
            Layout.preferredWidth: 8
            Layout.preferredHeight: 8
            radius: 4
            visible: !row.header
            color: row.isOnline ? Theme.ok : Theme.faint
            Accessible.name: row.isOnline ? "online" : ""
        }
        Item {
            visible: row.header
            Layout.preferredWidth: 8
        }
        Repeater {
            model: [
                [row.header ? "Indicativo" : row.callsign, 0, true],
                [row.header ? "Versão" : row.versionText, 70, false],
                [row.header ? "Sistema" : row.systemText, 80, false],
                [row.header ? "Desde" : row.sinceText, 64, false],
                [row.header ? "Último acesso" : row.lastText, 110, false]
            ]
            delegate: ThemedText {
                required property var modelData
                required property int index
                Layout.fillWidth: modelData[1] === 0
                Layout.preferredWidth: modelData[1] === 0 ? -1 : modelData[1]
                text: modelData[0]
                mono: !row.header && modelData[2]
                elide: Text.ElideRight
                color: row.header ? Theme.muted
                     : index === 4 && row.isOnline ? Theme.ok : Theme.text
                font.pixelSize: row.header ? Theme.captionSize : Theme.smallSize
            }
        }
    }
}
