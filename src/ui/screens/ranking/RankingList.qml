import QtQuick
import QtQuick.Layouts
import Tonikey

// "Todos os alunos": the table of every row, or what to say instead.
Panel {
    id: panel
    property RankingModel model

    implicitHeight: body.implicitHeight + 48

    ColumnLayout {
        id: body
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 24
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            ThemedText {
                text: "Todos os alunos"
                font.pixelSize: 17
                font.weight: Font.DemiBold
            }
            Item {
                Layout.fillWidth: true
            }
            ThemedText {
                text: panel.model.countText
                color: Theme.muted
                font.pixelSize: Theme.smallSize
            }
        }

        ThemedText {
            Layout.fillWidth: true
            visible: panel.model.bodyText !== ""
            text: panel.model.bodyText
            color: Theme.muted
            wrapMode: Text.WordWrap
        }

        RankingRowView {
            Layout.fillWidth: true
            visible: panel.model.count > 0
            header: true
        }

        Repeater {
            model: panel.model.count > 0 ? panel.model.rows : null
            delegate: RankingRowView {
                required property int pos
                required property string displayName
                required property bool isCallsign
                required property int stages
                required property string accuracy
                required property string practice
                required property string points
                required property bool me
                Layout.fillWidth: true
                rowPos: pos
                rowName: displayName
                rowIsCallsign: isCallsign
                rowStages: String(stages)
                rowAccuracy: accuracy
                rowPractice: practice
                rowPoints: points
                rowMe: me
            }
        }

        ThemedText {
            Layout.fillWidth: true
            visible: !panel.model.insideHost
            text: "Nesta versão de teste a sua pontuação não é enviada; só o app instalado participa."
            color: Theme.muted
            font.pixelSize: Theme.smallSize
            wrapMode: Text.WordWrap
        }
    }
}
