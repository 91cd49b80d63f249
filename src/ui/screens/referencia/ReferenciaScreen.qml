pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tonikey

// The reference charts: every sign on a card; a click plays it. Behaviour lives in
// ReferenciaModel; this only lays out and binds.
Item {
    id: screen
    readonly property alias model: vm

    implicitWidth: 1120
    implicitHeight: page.implicitHeight

    ReferenciaModel {
        id: vm
        onGroupChanged: appear.restart()
    }

    ColumnLayout {
        id: page
        width: Math.min(parent.width, 1120)
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 22

        ScreenHeader {
            Layout.fillWidth: true
            eyebrow: "Referência"
            title: "O código Morse"
            lead: "Clique em qualquer cartão para ouvir. Pontos em ciano, traços em âmbar."

            SegmentedControl {
                value: vm.group
                options: Array.from(vm.groupLabels, (label, index) => ({ value: index, label: label }))
                onChange: value => vm.selectGroup(value)
            }
        }

        Flow {
            id: grid
            Layout.fillWidth: true
            spacing: 12

            NumberAnimation {
                id: appear
                target: grid
                property: "opacity"
                from: 0
                to: 1
                duration: Theme.normal
                easing.type: Easing.BezierSpline
                easing.bezierCurve: Theme.easing
            }

            Repeater {
                model: vm.cards
                delegate: ReferenciaCard {
                    width: (grid.width - 3 * grid.spacing) / 4 >= 200 ? (grid.width - 3 * grid.spacing) / 4
                                                                      : (grid.width - grid.spacing) / 2
                    playing: index === vm.playingIndex
                    onClicked: vm.play(index)
                }
            }
        }

        Panel {
            Layout.fillWidth: true
            implicitHeight: rule.implicitHeight + 32
            ThemedText {
                id: rule
                x: 20
                width: parent.width - 40
                anchors.verticalCenter: parent.verticalCenter
                text: "Regra de ouro do ritmo: traço = 3 pontos; espaço entre elementos = 1 ponto; entre letras = 3; entre palavras = 7."
                color: Theme.muted
                wrapMode: Text.WordWrap
            }
        }
    }
}
