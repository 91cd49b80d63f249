pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tonikey

// One line of the table, or its head.
RoundedBox {
    id: row
    property bool header: false
    property int rowPos: 0
    property string rowName: ""
    property bool rowIsCallsign: false
    property string rowStages: ""
    property string rowAccuracy: ""
    property string rowPractice: ""
    property string rowPoints: ""
    property bool rowMe: false

    implicitHeight: header ? 28 : 44
    radius: Theme.smallRadius
    color: rowMe ? Theme.amberSoft : "transparent"
    border.color: rowMe ? Theme.amber : "transparent"

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        spacing: 10

        Item {
            Layout.preferredWidth: 36
            implicitHeight: 28
            ThemedText {
                anchors.verticalCenter: parent.verticalCenter
                visible: row.header
                text: "#"
                color: Theme.muted
                font.pixelSize: Theme.captionSize
            }
            RankingMedal {
                anchors.verticalCenter: parent.verticalCenter
                visible: !row.header
                pos: row.rowPos
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            ThemedText {
                Layout.fillWidth: true
                text: row.header ? "Indicativo" : row.rowName
                mono: !row.header && row.rowIsCallsign
                elide: Text.ElideRight
                color: row.header ? Theme.muted : Theme.text
                font.pixelSize: row.header ? Theme.captionSize : Theme.fontSize
            }
            RoundedBox {
                visible: row.rowMe
                radius: height / 2
                color: Theme.amber
                implicitWidth: you.implicitWidth + 14
                implicitHeight: you.implicitHeight + 4
                ThemedText {
                    id: you
                    anchors.centerIn: parent
                    text: "você"
                    color: Theme.textOnAmber
                    font.pixelSize: Theme.captionSize
                    font.weight: Font.DemiBold
                }
            }
        }
        Repeater {
            model: [
                {
                    head: "Etapas",
                    value: row.rowStages,
                    w: 56
                },
                {
                    head: "Precisão",
                    value: row.rowAccuracy,
                    w: 72
                },
                {
                    head: "Prática",
                    value: row.rowPractice,
                    w: 84
                }
            ]
            delegate: ThemedText {
                required property var modelData
                Layout.preferredWidth: modelData.w
                horizontalAlignment: Text.AlignRight
                text: row.header ? modelData.head : modelData.value
                color: Theme.muted
                font.pixelSize: row.header ? Theme.captionSize : Theme.smallSize
            }
        }
        ThemedText {
            Layout.preferredWidth: 80
            horizontalAlignment: Text.AlignRight
            text: row.header ? "Pontos" : row.rowPoints
            color: row.header ? Theme.muted : Theme.text
            font.pixelSize: row.header ? Theme.captionSize : Theme.fontSize
            font.weight: row.header ? Font.Normal : Font.Bold
        }
    }
}
