pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Tonikey

// The learner's letter and word spacing during this visit, against the standard 3 and 7 units,
// with the latest gaps as bars (letter gaps cyan, word gaps amber; faint lines at 3 and 7).
Panel {
    id: panel
    property bool compact: false
    // Wide enough for the plot beside the figures.
    readonly property bool wide: width >= 560
    readonly property alias model: vm
    readonly property real plotUnits: 10

    implicitHeight: body.implicitHeight + (compact ? 24 : 32)

    SpacingModel {
        id: vm
    }

    function leaningColor(leaning: int, count: int): color {
        if (count === 0)
            return Theme.muted;
        return leaning === SpacingModel.OnTarget ? Theme.ok : Theme.amber;
    }

    ColumnLayout {
        id: body
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 18
        anchors.rightMargin: 18
        spacing: panel.compact ? 8 : 12

        ThemedText {
            Layout.fillWidth: true
            text: "ESPAÇAMENTO"
            color: Theme.muted
            font.pixelSize: Theme.captionSize
            font.weight: Font.DemiBold
            font.letterSpacing: 1.1
        }

        GridLayout {
            Layout.fillWidth: true
            columns: panel.wide ? 2 : 1
            columnSpacing: 28
            rowSpacing: panel.compact ? 8 : 12

            GridLayout {
                Layout.fillWidth: !panel.wide
                Layout.alignment: Qt.AlignVCenter
                columns: 3
                columnSpacing: 10
                rowSpacing: 6

                ThemedText {
                    text: "Entre letras"
                    color: Theme.muted
                    font.pixelSize: Theme.smallSize
                    Accessible.name: vm.letterLine
                }
                ThemedText {
                    text: vm.letterMean + (vm.letterCount > 0 ? " un." : "")
                    mono: true
                    font.weight: Font.DemiBold
                    color: panel.leaningColor(vm.letterLeaning, vm.letterCount)
                }
                ThemedText {
                    Layout.fillWidth: true
                    text: vm.letterDetail
                    elide: Text.ElideRight
                    color: Theme.muted
                    font.pixelSize: Theme.smallSize
                }

                ThemedText {
                    text: "Entre palavras"
                    color: Theme.muted
                    font.pixelSize: Theme.smallSize
                    Accessible.name: vm.wordLine
                }
                ThemedText {
                    text: vm.wordMean + (vm.wordCount > 0 ? " un." : "")
                    mono: true
                    font.weight: Font.DemiBold
                    color: panel.leaningColor(vm.wordLeaning, vm.wordCount)
                }
                ThemedText {
                    Layout.fillWidth: true
                    text: vm.wordDetail
                    elide: Text.ElideRight
                    color: Theme.muted
                    font.pixelSize: Theme.smallSize
                }
            }

            Item {
                id: plot
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                Layout.preferredHeight: panel.compact ? 34 : 46

                Repeater {
                    model: [3, 7]
                    delegate: Rectangle {
                        required property int modelData
                        width: plot.width
                        height: 1
                        y: plot.height - plot.height * modelData / panel.plotUnits
                        color: Theme.line2
                    }
                }
                Row {
                    anchors.bottom: parent.bottom
                    anchors.right: parent.right
                    spacing: 3
                    Repeater {
                        model: vm.gaps
                        delegate: RoundedBox {
                            required property bool word
                            required property double units
                            anchors.bottom: parent.bottom
                            width: 7
                            radius: 2
                            height: Math.max(2, plot.height * Math.min(units, panel.plotUnits) / panel.plotUnits)
                            color: word ? Theme.amber : Theme.cyan
                            opacity: 0.85
                        }
                    }
                }
                ThemedText {
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    visible: vm.letterCount + vm.wordCount === 0
                    text: "Manipule algumas letras para medir."
                    color: Theme.faint
                    font.pixelSize: Theme.smallSize
                }
            }
        }
    }
}
