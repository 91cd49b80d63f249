pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tonikey

// "Como ganhar pontos": the rules, and the learner's own points by source.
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

        ThemedText {
            text: "Como ganhar pontos"
            font.pixelSize: 17
            font.weight: Font.DemiBold
        }
        Repeater {
            model: [
                ["+10", " por acerto ouvindo, até a meta de cada sinal"],
                ["+15", " por acerto transmitindo, até a meta de cada sinal"],
                ["+250", " por etapa concluída"],
                ["+1", " por caractere certo nas sessões de prática, valendo mais em velocidade alta"],
                ["+1.000", " pela prova final aprovada"]
            ]
            delegate: ThemedText {
                required property var modelData
                Layout.fillWidth: true
                textFormat: Text.StyledText
                wrapMode: Text.WordWrap
                text: "<b><font color=\"" + Theme.amber + "\">" + modelData[0] + "</font></b>"
                      + modelData[1]
            }
        }
        GridLayout {
            Layout.fillWidth: true
            Layout.topMargin: 6
            columns: 4
            columnSpacing: 8
            Repeater {
                model: [
                    ["Trilha", panel.model.courseText],
                    ["Etapas", panel.model.stagesText],
                    ["Prática", panel.model.practiceText],
                    ["Prova", panel.model.examText]
                ]
                delegate: Column {
                    id: rule
                    required property var modelData
                    Layout.fillWidth: true
                    spacing: 2
                    ThemedText {
                        text: rule.modelData[0].toUpperCase()
                        color: Theme.muted
                        font.pixelSize: Theme.captionSize
                    }
                    ThemedText {
                        text: rule.modelData[1]
                        mono: true
                        font.weight: Font.DemiBold
                    }
                }
            }
        }
        ThemedText {
            Layout.fillWidth: true
            text: "Aparece o seu indicativo, ou só o primeiro nome se não tiver um. Para sair do ranking, desligue em Ajustes."
            color: Theme.muted
            font.pixelSize: Theme.smallSize
            wrapMode: Text.WordWrap
        }
    }
}
