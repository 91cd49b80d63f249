pragma ComponentBehavior: Bound
import QtQuick
import Tonikey

// "conhecer": one item at a time with its signs, meaning and look-alikes, and the echo drill.
Panel {
    id: phase
    required property KnowPhaseModel model

    implicitHeight: body.implicitHeight + 48
    KeyWatch {
        target: phase.model
    }

    Column {
        id: body
        x: 24
        y: 24
        width: parent.width - 48
        spacing: 16

        ThemedText {
            text: phase.model.position
            color: Theme.muted
            mono: true
            font.pixelSize: Theme.smallSize
        }
        ThemedText {
            text: phase.model.shown
            mono: true
            font.pixelSize: phase.model.longText ? 44 : 72
            font.weight: Font.Bold
        }
        SignRow {
            signs: phase.model.columns
            glyphSize: phase.model.longText ? "md" : "lg"
            playing: phase.model.player.mark
        }
        ThemedText {
            width: parent.width
            text: phase.model.meaning
            wrapMode: Text.WordWrap
            font.pixelSize: 16
            font.weight: Font.DemiBold
        }
        ThemedText {
            visible: text !== ""
            width: parent.width
            text: phase.model.hint
            wrapMode: Text.WordWrap
            color: Theme.muted
            lineHeight: 1.3
        }
        Row {
            visible: phase.model.mirror !== "" || phase.model.reverse !== ""
            spacing: 8
            ActionButton {
                visible: phase.model.mirror !== ""
                text: "Espelho  " + phase.model.mirror + "  " + phase.model.mirrorCode
                onClicked: phase.model.playText(phase.model.mirror)
            }
            ActionButton {
                visible: phase.model.reverse !== ""
                text: "De trás para frente  " + phase.model.reverse + "  " + phase.model.reverseCode
                onClicked: phase.model.playText(phase.model.reverse)
            }
        }
        Flow {
            width: parent.width
            spacing: 14
            ActionButton {
                primary: true
                text: "Ouvir de novo"
                iconName: "play"
                keyHint: "espaço"
                onClicked: phase.model.playItem()
            }
            EchoDrillView {
                width: Math.min(360, body.width)
                model: phase.model.echo
            }
        }
        Item {
            width: parent.width
            height: nav.height
            Row {
                id: nav
                spacing: 10
                ActionButton {
                    iconName: "arrow-left"
                    enabled: phase.model.index > 0
                    Accessible.name: "Anterior"
                    onClicked: phase.model.previous()
                }
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    Repeater {
                        model: phase.model.dots
                        delegate: RoundedBox {
                            id: dot
                            required property int index
                            required property string modelData
                            width: 10
                            height: 10
                            radius: 5
                            color: index === phase.model.index ? Theme.amber : Theme.line2
                            Accessible.role: Accessible.Button
                            Accessible.name: modelData
                            TapHandler { onTapped: phase.model.show(dot.index) }
                        }
                    }
                }
                ActionButton {
                    iconName: "arrow-right"
                    enabled: phase.model.index < phase.model.count - 1
                    Accessible.name: "Próximo"
                    onClicked: phase.model.next()
                }
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    ThemedText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: phase.model.echo.goal + " certos seguidos avançam · "
                        color: Theme.muted
                        font.pixelSize: Theme.smallSize
                    }
                    KeyCap { text: "Enter"; anchors.verticalCenter: parent.verticalCenter }
                    ThemedText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: phase.model.nextWord
                        color: Theme.muted
                        font.pixelSize: Theme.smallSize
                    }
                }
            }
            ActionButton {
                anchors.right: parent.right
                text: "Testar o ouvido"
                arrow: true
                onClicked: phase.model.moveOn()
            }
        }
    }
}
