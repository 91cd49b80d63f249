import QtQuick
import QtQuick.Layouts
import Tonikey

// The public ranking: the learner's own figures, the podium, the whole list and how points are
// earned. Behaviour lives in RankingModel.
Item {
    id: screen
    readonly property alias model: vm
    readonly property bool narrow: Window.width > 0 && Window.width <= 1100

    implicitWidth: 1120
    implicitHeight: page.implicitHeight

    RankingModel {
        id: vm
    }

    Column {
        id: page
        width: Math.min(parent.width, 1120)
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 22

        ScreenHeader {
            width: parent.width
            eyebrow: "Ranking"
            title: "Classificação dos operadores"
            lead: "Pontos pelo que cada aluno já aprendeu na trilha, pelas sessões de prática e pela prova final. Atualiza sozinho enquanto você estuda."

            ActionButton {
                text: vm.busy ? "Atualizando…" : "Atualizar"
                iconName: "refresh"
                enabled: !vm.busy
                onClicked: vm.refresh()
            }
        }

        Panel {
            width: parent.width
            visible: !vm.shareRanking
            implicitHeight: outRow.implicitHeight + 32
            RowLayout {
                id: outRow
                anchors.fill: parent
                anchors.margins: 16
                spacing: 16
                ThemedText {
                    Layout.fillWidth: true
                    text: "Você está fora do ranking: sua pontuação não é enviada."
                    wrapMode: Text.WordWrap
                }
                ActionButton {
                    primary: true
                    text: "Entrar no ranking"
                    onClicked: vm.joinRanking()
                }
            }
        }

        GridLayout {
            width: parent.width
            columns: screen.narrow ? 2 : 4
            columnSpacing: 16
            rowSpacing: 16
            StatTile {
                Layout.fillWidth: true
                k: "Sua posição"
                v: vm.positionText
                unit: vm.positionUnit
                accent: true
            }
            StatTile {
                Layout.fillWidth: true
                k: "Seus pontos"
                v: vm.pointsText
            }
            StatTile {
                Layout.fillWidth: true
                k: "Etapas concluídas"
                v: vm.stagesDoneText
            }
            StatTile {
                Layout.fillWidth: true
                k: "Precisão"
                v: vm.accuracyText
                unit: vm.accuracyUnit
            }
        }

        RankingPodium {
            width: parent.width
            height: 210
            visible: vm.count > 0
            rows: vm.podium
        }

        // The list and the rules side by side, or the rules under the list when narrow.
        Item {
            width: parent.width
            height: screen.narrow ? list.height + 22 + rules.height
                                  : Math.max(list.height, rules.height)

            RankingList {
                id: list
                width: screen.narrow ? parent.width : parent.width - 22 - rules.width
                model: vm
            }
            RankingRules {
                id: rules
                x: screen.narrow ? 0 : parent.width - width
                y: screen.narrow ? list.height + 22 : 0
                width: screen.narrow ? parent.width : 360
                model: vm
            }
        }
    }
}
