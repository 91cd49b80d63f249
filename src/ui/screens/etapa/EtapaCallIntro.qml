pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tonikey

// "conhecer" of a personal stage: one tile per sign, playing it whole or sign by sign, the free
// echo drill, the tape and the listening tip.
ColumnLayout {
    id: phase
    required property CallIntroModel model
    required property string text
    signal moveOn()

    spacing: 18

    Flow {
        Layout.fillWidth: true
        spacing: 10
        Repeater {
            model: phase.model.tiles
            delegate: RoundedBox {
                id: tile
                required property int index
                required property string ch
                required property string code
                required property string display
                required property string name
                readonly property bool lit: phase.model.lit === index
                width: Math.max(110, tileBody.implicitWidth + 24)
                height: tileBody.implicitHeight + 28
                radius: Theme.smallRadius
                color: lit ? Theme.tint(Theme.amber, 0.14) : Theme.panel
                border.color: lit ? Theme.amber : Theme.line
                TapHandler { onTapped: phase.model.playTile(tile.index) }
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                Column {
                    id: tileBody
                    anchors.centerIn: parent
                    spacing: 8
                    ThemedText {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: tile.ch
                        mono: true
                        font.pixelSize: 36
                        font.weight: Font.Bold
                    }
                    MorseGlyph {
                        anchors.horizontalCenter: parent.horizontalCenter
                        code: tile.code
                        size: "md"
                    }
                    ThemedText {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: tile.display
                        mono: true
                        color: Theme.muted
                        font.pixelSize: Theme.smallSize
                    }
                    ThemedText {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: tile.name
                        color: Theme.faint
                        font.pixelSize: Theme.captionSize
                    }
                }
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 10
        ActionButton {
            primary: true
            text: "Ouvir " + phase.text
            iconName: "play"
            enabled: !phase.model.playing
            onClicked: phase.model.playAll()
        }
        ActionButton {
            text: "Letra por letra"
            enabled: !phase.model.playing
            onClicked: phase.model.letterByLetter()
        }
        ActionButton {
            visible: phase.model.playing
            text: "Parar"
            iconName: "stop"
            onClicked: phase.model.stop()
        }
        Item { Layout.fillWidth: true }
        ActionButton {
            text: "Escada de velocidade"
            arrow: true
            keyHint: "Enter"
            enterPriority: 1
            onClicked: phase.moveOn()
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 18
        EchoDrillView {
            Layout.preferredWidth: 380
            model: phase.model.echo
        }
        ThemedText {
            Layout.fillWidth: true
            text: "Repita no paddle quantas vezes quiser; ao terminar, o app toca de novo."
            wrapMode: Text.WordWrap
            color: Theme.muted
        }
    }

    Tape {
        Layout.fillWidth: true
        Layout.preferredHeight: implicitHeight
        label: "Fita · clique numa letra para ouvir"
    }

    Panel {
        Layout.fillWidth: true
        implicitHeight: tip.implicitHeight + 32
        Text {
            id: tip
            x: 18
            y: 16
            width: parent.width - 36
            wrapMode: Text.WordWrap
            textFormat: Text.StyledText
            color: Theme.text
            font.family: Theme.textFont
            font.pixelSize: Theme.fontSize
            text: "<b>Dica:</b> não conte pontos e traços. Ouça cada letra como um som inteiro — <font color=\""
                  + Theme.amber + "\">P</font> é \"di-dah-dah-dit\". Repita em voz baixa junto com o tom."
        }
    }
}
