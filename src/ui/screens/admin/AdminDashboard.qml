import QtQuick
import QtQuick.Layouts
import Tonikey

// The live statistics: tiles, the daily charts, the bar lists, the callsigns and the NPS panel.
Column {
    id: board
    property AdminModel model
    property bool narrow: false
    readonly property bool loaded: model.state === AdminModel.Ready
    spacing: 22

    ScreenHeader {
        width: parent.width
        eyebrow: "Administração"
        title: "Painel do Tonikey"
        lead: board.model.lead

        ActionButton {
            visible: board.loaded
            text: "Atualizar"
            iconName: "refresh"
            onClicked: board.model.refresh()
        }
        ActionButton {
            visible: board.loaded
            text: "Sair"
            onClicked: board.model.logout()
        }
    }

    GridLayout {
        width: parent.width
        visible: board.loaded
        columns: board.narrow ? (board.width >= 600 ? 3 : 2) : 5
        columnSpacing: 14
        rowSpacing: 14
        Repeater {
            model: [
                ["Online agora", board.model.onlineText, board.model.onlineDetail, true],
                ["Instalações", board.model.installsText, board.model.installsDetail, false],
                ["Indicativos", board.model.callsignsText, "distintos que já usaram o app", false],
                ["Ativos hoje", board.model.activeText, board.model.activeDetail, false],
                ["Downloads no site", board.model.downloadsText, "cliques em baixar no Telvora", false]
            ]
            delegate: AdminTile {
                required property var modelData
                Layout.fillWidth: true
                // A detail that wraps makes its tile taller: the whole row takes that height.
                Layout.fillHeight: true
                caption: modelData[0]
                value: modelData[1]
                detail: modelData[2]
                live: modelData[3]
            }
        }
    }

    Item {
        width: parent.width
        visible: board.loaded
        height: board.narrow ? mainColumn.height + 22 + npsPanel.height
                             : Math.max(mainColumn.height, npsPanel.height)

        // The lists are given to the views once the first figures are in: a list reset while the
        // screen is still being built in the background can leave its view empty.
        Column {
            id: mainColumn
            width: board.narrow ? parent.width : parent.width - 22 - npsPanel.width
            spacing: 22

            AdminChartPanel {
                width: parent.width
                title: "Ativos por dia"
                chart: board.model.live ? board.model.activeChart : null
                tone: Theme.amber
            }
            Row {
                width: parent.width
                spacing: 22
                AdminChartPanel {
                    width: (parent.width - 22) / 2
                    title: "Novas instalações"
                    chart: board.model.live ? board.model.newChart : null
                    tone: Theme.cyan
                }
                AdminChartPanel {
                    width: (parent.width - 22) / 2
                    title: "Downloads no site"
                    chart: board.model.live ? board.model.downloadsChart : null
                    tone: Theme.violet
                }
            }
            Row {
                width: parent.width
                spacing: 22
                AdminBarList {
                    width: (parent.width - 44) / 3
                    title: "Versões em uso"
                    rows: board.model.live ? board.model.versions : null
                    emptyText: "Sem dados ainda."
                }
                AdminBarList {
                    width: (parent.width - 44) / 3
                    title: "Sistemas"
                    rows: board.model.live ? board.model.systems : null
                    emptyText: "Sem dados ainda."
                }
                AdminBarList {
                    width: (parent.width - 44) / 3
                    title: "Downloads"
                    rows: board.model.live ? board.model.downloadList : null
                    emptyText: "Nenhum download contado ainda."
                }
            }
            AdminPeople {
                width: parent.width
                rows: board.model.live ? board.model.people : null
            }
        }

        AdminNpsPanel {
            id: npsPanel
            x: board.narrow ? 0 : parent.width - width
            y: board.narrow ? mainColumn.height + 22 : 0
            width: board.narrow ? parent.width : 330
            model: board.model
        }
    }
}
