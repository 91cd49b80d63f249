pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as C
import Tonikey

// "Sua vez": what the learner keys back, each sign green or red, the pattern being keyed, the
// outcome and, with a goal, the streak pips.
RoundedBox {
    id: drill
    required property EchoDrillModel model

    implicitWidth: 320
    implicitHeight: body.implicitHeight + 28
    radius: Theme.smallRadius
    color: drill.model.outcome === EchoDrillModel.Right ? Theme.tint(Theme.ok, 0.10)
         : drill.model.outcome === EchoDrillModel.Wrong ? Theme.tint(Theme.bad, 0.10) : Theme.panel
    border.color: drill.model.outcome === EchoDrillModel.Right ? Theme.okGlow
                : drill.model.outcome === EchoDrillModel.Wrong ? Theme.badGlow : Theme.line
    Accessible.role: Accessible.StaticText
    Accessible.name: drill.model.result

    Column {
        id: body
        x: 16
        y: 14
        width: parent.width - 32
        spacing: 10

        Row {
            spacing: 10
            ThemedText {
                anchors.verticalCenter: parent.verticalCenter
                text: "SUA VEZ"
                color: Theme.amber
                font.pixelSize: Theme.captionSize
                font.weight: Font.Bold
                font.letterSpacing: 1.4
            }
            Row {
                visible: drill.model.goal > 0
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                HoverHandler { id: pipsHover }
                C.ToolTip.visible: pipsHover.hovered
                C.ToolTip.text: drill.model.goal + " acertos seguidos avançam"
                Accessible.role: Accessible.StaticText
                Accessible.name: drill.model.streak + " de " + drill.model.goal + " seguidos"
                Repeater {
                    model: drill.model.goal
                    delegate: RoundedBox {
                        required property int index
                        width: 8
                        height: 8
                        radius: 4
                        color: index < drill.model.streak ? Theme.ok : Theme.line2
                    }
                }
            }
        }
        Row {
            spacing: 6
            height: 34
            Repeater {
                model: drill.model.cells
                delegate: ThemedText {
                    required property string ch
                    required property bool ok
                    anchors.verticalCenter: parent.verticalCenter
                    text: ch
                    mono: true
                    color: ok ? Theme.ok : Theme.bad
                    font.pixelSize: 26
                    font.weight: Font.Bold
                }
            }
            MorseGlyph {
                anchors.verticalCenter: parent.verticalCenter
                visible: drill.model.pending !== ""
                code: drill.model.pending
                size: "sm"
            }
            ThemedText {
                anchors.verticalCenter: parent.verticalCenter
                visible: drill.model.prompt !== ""
                text: drill.model.prompt
                color: Theme.muted
                font.italic: true
            }
        }
        ThemedText {
            visible: text !== ""
            text: drill.model.result
            color: drill.model.outcome === EchoDrillModel.Right ? Theme.ok
                 : drill.model.outcome === EchoDrillModel.Wrong ? Theme.bad : Theme.muted
            font.weight: Font.DemiBold
        }
    }
}
