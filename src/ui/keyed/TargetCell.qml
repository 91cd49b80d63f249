import QtQuick
import Tonikey

// One character of a keyed-text target, or the narrow blank of a word space.
Item {
    id: root
    required property keyedCell cell
    property int charSize: 40
    property bool showGuide: false

    readonly property bool isOk: !cell.separator && cell.state === KeyedCellState.Ok
    readonly property bool isWrong: !cell.separator && cell.state === KeyedCellState.Wrong
    readonly property bool isCurrent: !cell.separator && cell.state === KeyedCellState.Current
    readonly property color tone: isOk ? Theme.ok : isWrong ? Theme.bad
                                : isCurrent ? Theme.amberPale : Theme.faint

    implicitWidth: cell.separator ? charSize * 0.6 : Math.max(letter.implicitWidth, guide.implicitWidth) + 8
    implicitHeight: column.implicitHeight

    Column {
        id: column
        visible: !root.cell.separator
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 4
        ThemedText {
            id: letter
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.cell.ch
            mono: true
            color: root.tone
            font.pixelSize: root.charSize
            font.weight: Font.DemiBold

            SoftGlow {
                z: -1
                visible: root.isOk
                anchors.centerIn: parent
                spread: 12
                width: parent.paintedWidth + 2 * spread
                height: parent.paintedHeight * 0.6 + 2 * spread
                cornerRadius: height / 2
                color: Theme.okGlow
            }
        }
        RoundedBox {
            anchors.horizontalCenter: parent.horizontalCenter
            width: letter.paintedWidth
            height: 3
            radius: 1.5
            color: Theme.amber
            opacity: !root.isCurrent ? 0 : underline.lit ? 1 : 0.15
            // Five blinks to point at the sign to key, then it rests lit.
            Blinker {
                id: underline
                running: root.isCurrent && root.Window.active
                interval: 530
                blinks: 5
            }
        }
        MorseGlyph {
            id: guide
            visible: root.showGuide
            anchors.horizontalCenter: parent.horizontalCenter
            code: root.cell.pattern
            size: "xs"
            dim: !root.isCurrent
        }
        ThemedText {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.isWrong
            text: root.cell.sent
            mono: true
            color: Theme.bad
            font.pixelSize: Math.round(root.charSize * 0.35)
        }
    }
}
