import QtQuick
import Tonikey

// "Ajustes": every setting of the learner in four panels, each change saved at once.
Column {
    id: screen
    spacing: 26
    // Two columns only where the window leaves room for them beside the sidebar.
    readonly property bool twoColumns: (Window.width > 1100) && width >= 820

    AjustesModel {
        id: settingsModel
    }

    ScreenHeader {
        width: screen.width
        eyebrow: "Ajustes"
        title: "Seu shack, do seu jeito"
        lead: "Tudo é salvo automaticamente."
    }

    Row {
        width: screen.width
        spacing: 20
        readonly property real columnWidth: screen.twoColumns ? (width - spacing) / 2 : width

        Column {
            id: leftColumn
            width: parent.columnWidth
            spacing: 20
            AjustesPaddleSection {
                width: parent.width
                model: settingsModel
            }
            AjustesSpeedSection {
                width: parent.width
                model: settingsModel
            }
        }
        Column {
            id: rightColumn
            visible: screen.twoColumns
            width: parent.columnWidth
            spacing: 20
        }
    }

    // In one column these two follow the others; in two they make the right column.
    Column {
        parent: screen.twoColumns ? rightColumn : leftColumn
        width: parent.width
        spacing: 20
        AjustesSoundSection {
            width: parent.width
            model: settingsModel
        }
        AjustesOperatorSection {
            width: parent.width
            model: settingsModel
        }
    }
}
