import QtQuick
import QtQuick.Layouts
import Tonikey

// A personal stage: the learner's own text in large type, its four phases, the celebration and
// the dock.
Item {
    id: view
    readonly property alias runner: vm

    implicitWidth: 1120
    implicitHeight: page.implicitHeight + 80

    EtapaPersonalModel {
        id: vm
    }

    ColumnLayout {
        id: page
        width: parent.width
        spacing: 20

        RowLayout {
            Layout.fillWidth: true
            spacing: 24
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 10
                ThemedText {
                    text: vm.eyebrow.toUpperCase()
                    color: Qt.hsla(vm.hue / 360, 0.85, 0.65, 1)
                    font.pixelSize: Theme.captionSize
                    font.weight: Font.Bold
                    font.letterSpacing: 1.6
                }
                ThemedText {
                    text: vm.text
                    mono: true
                    font.pixelSize: 56
                    font.weight: Font.Bold
                    font.letterSpacing: 4
                }
                ThemedText {
                    Layout.fillWidth: true
                    Layout.maximumWidth: 640
                    text: vm.lead
                    wrapMode: Text.WordWrap
                    color: Theme.muted
                    lineHeight: 1.35
                }
            }
            Item {
                Layout.fillWidth: true
            }
            ProgressRing {
                Layout.alignment: Qt.AlignTop
                value: vm.stageScore
                size: 132
                stroke: 11
                text: vm.stageScoreText
                caption: "etapa"
            }
        }

        SegmentedControl {
            value: vm.phase
            options: vm.phaseOptions
            onChange: (value) => vm.setPhase(value)
        }

        RoundedBox {
            visible: vm.celebrating
            Layout.fillWidth: true
            implicitHeight: celebration.implicitHeight + 36
            radius: Theme.radius
            color: Theme.tint(Theme.ok, 0.08)
            border.color: Theme.okGlow
            RowLayout {
                id: celebration
                x: 22
                y: 18
                width: parent.width - 44
                spacing: 18
                Column {
                    Layout.fillWidth: true
                    spacing: 6
                    ThemedText {
                        text: vm.headline
                        font.pixelSize: 18
                        font.weight: Font.Bold
                    }
                    ThemedText {
                        text: vm.celebrationText
                        color: Theme.muted
                    }
                }
                ActionButton {
                    visible: vm.nextLabel !== ""
                    primary: true
                    text: vm.nextLabel
                    arrow: true
                    keyHint: "Enter"
                    enterPriority: 2
                    onClicked: vm.openNext()
                }
            }
        }

        // qmllint disable unqualified
        // A loaded component reaches this file's ids; the linter follows ids into a component
        // only when it is bound, and this Qt's Loader cannot build bound components.
        Loader {
            Layout.fillWidth: true
            active: vm.intro !== null
            visible: active
            sourceComponent: EtapaCallIntro {
                model: vm.intro
                text: vm.text
                onMoveOn: vm.setPhase(EtapaPersonalModel.Escada)
            }
        }
        Loader {
            Layout.fillWidth: true
            active: vm.ladder !== null
            visible: active
            sourceComponent: EtapaSpeedLadder {
                model: vm.ladder
                text: vm.text
                onMoveOn: vm.setPhase(EtapaPersonalModel.Reconhecer)
            }
        }
        Loader {
            Layout.fillWidth: true
            active: vm.recognise !== null
            visible: active
            sourceComponent: EtapaCallRecognise {
                model: vm.recognise
                text: vm.text
                word: vm.word
            }
        }
        Loader {
            Layout.fillWidth: true
            active: vm.send !== null
            visible: active
            sourceComponent: EtapaCallSend {
                model: vm.send
                word: vm.word
            }
        }
        // qmllint enable unqualified
    }

    CourseDock {
        model: vm.dock
    }
}
