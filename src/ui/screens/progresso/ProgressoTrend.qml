import QtQuick
import Tonikey

// "Últimas sessões": the accuracy of the recent entries as a line, or a hint with fewer than two.
Panel {
    id: panel
    property ProgressoModel model

    implicitHeight: body.implicitHeight + 44

    Column {
        id: body
        x: 22
        y: 22
        width: parent.width - 44
        spacing: 16
        ThemedText {
            text: "Últimas sessões"
            font.pixelSize: 16
            font.weight: Font.Bold
        }
        TrendChart {
            visible: panel.model.hasTrend
            width: parent.width
            height: 120
            values: panel.model.trend
        }
        ThemedText {
            visible: !panel.model.hasTrend
            width: parent.width
            text: "Faça algumas sessões para ver o gráfico."
            color: Theme.muted
            wrapMode: Text.WordWrap
        }
    }
}
