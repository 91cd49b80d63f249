import QtQuick
import QtQuick.Layouts
import Tonikey

// The progress screen: practice time, trail stages, recent trend, character heat map and the
// history. Behaviour lives in ProgressoModel; this only lays out and binds.
Item {
    id: screen
    readonly property alias model: vm
    readonly property bool narrow: Window.width > 0 && Window.width <= 1100

    implicitWidth: 1120
    implicitHeight: page.implicitHeight

    ProgressoModel {
        id: vm
    }

    ColumnLayout {
        id: page
        width: Math.min(parent.width, 1120)
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 22

        ScreenHeader {
            Layout.fillWidth: true
            eyebrow: "Progresso"
            title: "Sua evolução"
            lead: "Precisão recente por caractere, ouvindo e transmitindo, e o histórico das sessões."

            ActionButton {
                visible: !vm.confirming
                ghost: true
                text: "Zerar"
                iconName: "trash"
                onClicked: vm.askErase()
            }
            ThemedText {
                visible: vm.confirming
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                text: "Apagar todo o progresso?"
                color: Theme.muted
            }
            ActionButton {
                visible: vm.confirming
                danger: true
                text: "Sim, apagar"
                onClicked: vm.erase()
            }
            ActionButton {
                visible: vm.confirming
                text: "Cancelar"
                onClicked: vm.cancelErase()
            }
        }

        SaveFailedNotice {
            Layout.fillWidth: true
            visible: vm.saving.failed
            onRetry: vm.saving.retry()
        }

        GridLayout {
            Layout.fillWidth: true
            columns: screen.narrow ? 2 : 4
            columnSpacing: 14
            rowSpacing: 14
            StatTile {
                Layout.fillWidth: true
                Layout.preferredWidth: 100
                k: "Tempo de prática"
                v: vm.practiceTime
                accent: true
            }
            StatTile {
                Layout.fillWidth: true
                Layout.preferredWidth: 100
                k: "Sessões"
                v: vm.sessions
            }
            StatTile {
                Layout.fillWidth: true
                Layout.preferredWidth: 100
                k: "Lição Koch"
                v: vm.kochLesson
                unit: "/ 40"
            }
            StatTile {
                Layout.fillWidth: true
                Layout.preferredWidth: 100
                k: "Precisão recente"
                v: vm.recentAccuracyText
                unit: vm.recentAccuracyUnit
            }
        }

        GridLayout {
            Layout.fillWidth: true
            columns: screen.narrow ? 1 : 2
            columnSpacing: 22
            rowSpacing: 22

            ProgressoStages {
                Layout.fillWidth: true
                Layout.fillHeight: true
                model: vm
            }
            ProgressoTrend {
                Layout.fillWidth: true
                Layout.fillHeight: true
                model: vm
            }
        }

        ProgressoHeatMap {
            Layout.fillWidth: true
            model: vm
        }

        ProgressoHistory {
            Layout.fillWidth: true
            visible: vm.hasHistory
            model: vm
        }
    }
}
