pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tonikey

// "Indicativos": every known callsign, most recent access first.
Panel {
    id: panel
    property AdminRows rows

    implicitHeight: body.implicitHeight + 40

    Column {
        id: body
        x: 20
        y: 20
        width: parent.width - 40
        spacing: 6

        Row {
            spacing: 10
            ThemedText {
                text: "Indicativos"
                font.weight: Font.DemiBold
            }
            ThemedText {
                text: "por último acesso"
                color: Theme.muted
                font.pixelSize: Theme.smallSize
                anchors.baseline: parent.children[0].baseline
            }
        }
        ThemedText {
            visible: people.count === 0
            text: "Nenhum indicativo ainda."
            color: Theme.muted
            font.pixelSize: Theme.smallSize
        }
        AdminPersonRow {
            width: parent.width
            visible: people.count > 0
            header: true
        }
        Repeater {
            id: people
            model: panel.rows
            delegate: AdminPersonRow {
                required property string label
                required property bool online
                required property string version
                required property string system
                required property string since
                required property string last
                width: body.width
                callsign: label
                isOnline: online
                versionText: version
                systemText: system
                sinceText: since
                lastText: last
            }
        }
    }
}
