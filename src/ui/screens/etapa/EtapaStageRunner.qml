import QtQuick
import QtQuick.Controls.Basic as C
import QtQuick.Layouts
import Tonikey

// One stage block by block: header with the chips and the stage ring, the phase bar with the
// item pills, the celebration, the phase's exercise and the dock.
Item {
    id: view
    readonly property alias runner: vm
    readonly property bool narrow: Window.width > 0 && Window.width <= 1100

    implicitWidth: 1120
    implicitHeight: page.implicitHeight + 80

    EtapaModel {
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
                spacing: 16
                ScreenHeader {
                    Layout.fillWidth: true
                    eyebrow: vm.eyebrow
                    title: vm.title
                    lead: vm.blurb
                }
                EtapaBlockChips {
                    Layout.fillWidth: true
                    runner: vm
                }
            }
            ProgressRing {
                Layout.alignment: Qt.AlignTop
                value: vm.stageScore
                size: 108
                stroke: 10
                hue: vm.hue + 20
                text: vm.stageScoreText
                caption: "etapa"
            }
        }

        Flow {
            Layout.fillWidth: true
            spacing: 14
            SegmentedControl {
                value: vm.phase
                options: vm.phaseOptions
                onChange: (value) => vm.setPhase(value)
            }
            Repeater {
                model: vm.pills
                delegate: RoundedBox {
                    id: pill
                    required property string text
                    required property double score
                    required property bool complete
                    required property string tooltip
                    width: Math.max(44, pillText.implicitWidth + 22)
                    height: 40
                    radius: Theme.smallRadius
                    color: complete ? Theme.tint(Theme.ok, 0.10) : Theme.panel
                    border.color: complete ? Theme.okGlow : Theme.line
                    HoverHandler { id: pillHover }
                    C.ToolTip.visible: pillHover.hovered
                    C.ToolTip.delay: 300
                    C.ToolTip.text: pill.tooltip
                    ThemedText {
                        id: pillText
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: 7
                        text: pill.text
                        mono: true
                        font.weight: Font.Bold
                        color: pill.complete ? Theme.ok : Theme.text
                    }
                    RoundedBox {
                        x: 8
                        y: parent.height - 9
                        width: parent.width - 16
                        height: 3
                        radius: 1.5
                        color: Theme.line2
                        RoundedBox {
                            width: parent.width * Math.min(1, pill.score)
                            height: parent.height
                            radius: parent.radius
                            color: pill.complete ? Theme.ok : Theme.amber
                        }
                    }
                }
            }
        }

        EtapaCelebration {
            visible: vm.celebrating
            Layout.fillWidth: true
            runner: vm
        }

        RowLayout {
            visible: vm.know !== null
            Layout.fillWidth: true
            spacing: 18
            LessonIntro {
                visible: vm.hasLessons && !view.narrow
                Layout.preferredWidth: 300
                Layout.alignment: Qt.AlignTop
                heading: vm.lessonHeading
                title: vm.lessonTitle
                idea: vm.lessonIdea
                items: vm.know ? vm.know.intro : null
                onPlay: (text) => vm.know.playText(text)
            }
            // The loaded phase views reach this file's ids; the linter follows ids into a component
            // only when it is bound, and this Qt's Loader cannot build bound components.
            Loader {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                active: vm.know !== null
                sourceComponent: KnowPhaseView { model: vm.know } // qmllint disable unqualified
            }
        }
        Loader {
            Layout.fillWidth: true
            active: vm.hear !== null
            visible: active
            sourceComponent: HearPhaseView { model: vm.hear; narrow: view.narrow } // qmllint disable unqualified
        }
        Loader {
            Layout.fillWidth: true
            active: vm.send !== null
            visible: active
            sourceComponent: SendPhaseView { model: vm.send } // qmllint disable unqualified
        }
        Loader {
            Layout.fillWidth: true
            active: vm.practice !== null
            visible: active
            sourceComponent: BlockPracticeView { model: vm.practice } // qmllint disable unqualified
        }
    }

    CourseDock {
        model: vm.dock
    }
}
