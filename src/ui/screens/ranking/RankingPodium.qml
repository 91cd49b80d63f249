import QtQuick
import QtQuick.Layouts
import Tonikey

// The first three, shown second, first, third; the middle step stands highest.
Item {
    id: podium
    property RankingRowsModel rows

    implicitHeight: 210

    RowLayout {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        spacing: 16

        Repeater {
            model: podium.rows
            delegate: Panel {
                id: step
                required property int pos
                required property string displayName
                required property bool isCallsign
                required property string points
                required property bool me
                readonly property color tone: pos === 1 ? Theme.gold : pos === 2 ? Theme.silver
                                                                              : Theme.bronze
                Layout.preferredWidth: 200
                Layout.preferredHeight: pos === 1 ? 200 : pos === 2 ? 170 : 150
                Layout.alignment: Qt.AlignBottom
                border.color: me ? Theme.amber : Theme.tint(tone, 0.45)
                color: me ? Theme.amberSoft : Theme.panel

                Column {
                    anchors.centerIn: parent
                    spacing: 8
                    width: parent.width - 24
                    RankingMedal {
                        anchors.horizontalCenter: parent.horizontalCenter
                        pos: step.pos
                    }
                    ThemedText {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: step.displayName
                        mono: step.isCallsign
                        elide: Text.ElideRight
                        font.pixelSize: 17
                        font.weight: Font.DemiBold
                    }
                    ThemedText {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: step.points + " pts"
                        color: Theme.muted
                    }
                    ThemedText {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: step.pos + "º"
                        color: step.tone
                        font.pixelSize: 22
                        font.weight: Font.Bold
                    }
                }
            }
        }
    }
}
