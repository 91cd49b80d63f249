import QtQuick
import QtQuick.Layouts
import Tonikey

// Koch copy: random groups of the lesson's characters to copy by ear. Behaviour lives in
// KochModel; this only lays out and binds.
Item {
    id: screen
    readonly property alias model: vm
    readonly property bool narrow: Window.width > 0 && Window.width <= 1100

    implicitWidth: 1120
    implicitHeight: page.implicitHeight

    KochModel {
        id: vm
    }

    ColumnLayout {
        id: page
        width: Math.min(parent.width, 1120)
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 22

        ScreenHeader {
            Layout.fillWidth: true
            eyebrow: "Cópia · método Koch"
            title: vm.title
            lead: vm.lead

            ActionButton {
                text: "Lição anterior"
                iconName: "arrow-left"
                enabled: vm.canGoBack
                onClicked: vm.previousLesson()
            }
            ActionButton {
                text: "Próxima lição"
                arrow: true
                enabled: vm.canGoForward
                onClicked: vm.followingLesson()
            }
        }

        KochStrip {
            Layout.fillWidth: true
            model: vm
        }

        SaveFailedNotice {
            Layout.fillWidth: true
            visible: vm.saving.failed
            onRetry: vm.saving.retry()
        }

        GridLayout {
            Layout.fillWidth: true
            columns: screen.narrow ? 1 : 2
            columnSpacing: 22
            rowSpacing: 22

            Panel {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                implicitHeight: main.implicitHeight + 56

                Item {
                    id: main
                    x: 28
                    y: 28
                    width: parent.width - 56
                    implicitHeight: vm.phase === KochModel.Pronto ? ready.implicitHeight
                                  : vm.phase === KochModel.Tocando ? copying.implicitHeight
                                  : result.implicitHeight

                    KochReady {
                        id: ready
                        width: parent.width
                        visible: vm.phase === KochModel.Pronto
                        model: vm
                    }
                    KochCopying {
                        id: copying
                        width: parent.width
                        visible: vm.phase === KochModel.Tocando
                        model: vm
                    }
                    KochResult {
                        id: result
                        width: parent.width
                        visible: vm.phase === KochModel.Resultado
                        model: vm
                    }
                }
            }

            KochSidePanel {
                Layout.preferredWidth: screen.narrow ? -1 : 320
                Layout.fillWidth: screen.narrow
                Layout.alignment: Qt.AlignTop
                model: vm
            }
        }
    }
}
