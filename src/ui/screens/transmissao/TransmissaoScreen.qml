import QtQuick
import QtQuick.Layouts
import Tonikey

// Sending practice: a text from the chosen source to key with the paddle, judged character by
// character. Behaviour lives in TransmissaoModel; this only lays out and binds.
Item {
    id: screen
    readonly property alias model: vm
    readonly property bool narrow: Window.width > 0 && Window.width <= 1100

    implicitWidth: 1120
    implicitHeight: page.implicitHeight

    TransmissaoModel {
        id: vm
    }

    ColumnLayout {
        id: page
        width: Math.min(parent.width, 1120)
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 22

        ScreenHeader {
            Layout.fillWidth: true
            eyebrow: "Transmissão"
            title: "Treine o paddle"
            lead: "Envie o texto mostrado. Cada letra é conferida na hora; ao acertar tudo, vem o próximo."
        }

        // Nine sources do not fit a narrow window in one row: the row scrolls sideways there.
        Flickable {
            Layout.fillWidth: true
            Layout.preferredHeight: sources.implicitHeight
            contentWidth: sources.implicitWidth
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: contentWidth > width
            SegmentedControl {
                id: sources
                value: vm.source
                options: Array.from(vm.sourceLabels, (label, index) => ({ value: index, label: label }))
                onChange: value => vm.selectSource(value)
            }
        }

        TransmissaoOwnText {
            Layout.fillWidth: true
            visible: vm.ownTextShown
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

            TransmissaoSendPanel {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                model: vm
            }

            ColumnLayout {
                Layout.preferredWidth: screen.narrow ? -1 : 320
                Layout.fillWidth: screen.narrow
                Layout.alignment: Qt.AlignTop
                spacing: 14

                GridLayout {
                    Layout.fillWidth: true
                    columns: screen.narrow ? 3 : 1
                    columnSpacing: 14
                    rowSpacing: 14
                    StatTile {
                        Layout.fillWidth: true
                        Layout.preferredWidth: 100
                        k: "Precisão"
                        v: vm.accuracyText
                        unit: vm.accuracyUnit
                        accent: true
                    }
                    StatTile {
                        Layout.fillWidth: true
                        Layout.preferredWidth: 100
                        k: "Sem erro"
                        v: vm.perfect
                        unit: vm.perfectUnit
                    }
                    StatTile {
                        Layout.fillWidth: true
                        Layout.preferredWidth: 100
                        k: "Keyer"
                        v: vm.keyerWpm
                        unit: "PPM"
                    }
                }

                SpacingPanel {
                    Layout.fillWidth: true
                }
            }
        }

        Tape {
            Layout.fillWidth: true
            Layout.preferredHeight: implicitHeight
            seconds: 6
            tapeHeight: 150
            label: "Seu manipulado"
        }
    }
}
