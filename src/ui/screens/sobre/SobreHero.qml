import QtQuick
import Tonikey

// The highlighted head: the brand mark, the course in one paragraph and its author.
Panel {
    id: hero
    implicitHeight: Math.max(mark.height, text.implicitHeight) + 64
    color: Theme.tint(Theme.amber, 0.06)
    border.color: Theme.tint(Theme.amber, 0.22)

    SoftGlow {
        anchors.centerIn: mark
        spread: 22
        width: mark.width + 2 * spread
        height: mark.height + 2 * spread
        cornerRadius: 28
        color: Theme.amberGlow
    }
    RoundedBox {
        id: mark
        x: 32
        anchors.verticalCenter: parent.verticalCenter
        width: 104
        height: 104
        radius: 28
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.amber }
            GradientStop { position: 1; color: Theme.amber2 }
        }
        // A dot and a dash in a 26 × 12 drawing, shown 62 px wide.
        Item {
            anchors.centerIn: parent
            readonly property real unit: 62 / 26
            width: 26 * unit
            height: 12 * unit
            RoundedBox {
                x: (4 - 3) * parent.unit
                y: (6 - 3) * parent.unit
                width: 6 * parent.unit
                height: width
                radius: width / 2
                color: Theme.brandInk
            }
            RoundedBox {
                x: 10 * parent.unit
                y: 3 * parent.unit
                width: 13 * parent.unit
                height: 6 * parent.unit
                radius: height / 2
                color: Theme.brandInk
            }
        }
    }

    Column {
        id: text
        anchors.left: mark.right
        anchors.leftMargin: 32
        anchors.right: parent.right
        anchors.rightMargin: 32
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        ThemedText {
            text: "SOBRE"
            color: Theme.amber
            font.pixelSize: Theme.captionSize
            font.weight: Font.Bold
            font.letterSpacing: 1.6
        }
        Row {
            spacing: 10
            ThemedText {
                id: title
                text: "Tonikey"
                font.pixelSize: Theme.titleSize
                font.weight: Font.Bold
                Accessible.role: Accessible.Heading
            }
            ThemedText {
                anchors.baseline: title.baseline
                text: AppSession.version
                mono: true
                color: Theme.amber
                font.pixelSize: 18
            }
        }
        ThemedText {
            width: parent.width
            wrapMode: Text.WordWrap
            lineHeight: 1.35
            color: Theme.muted
            text: "Um curso completo de telegrafia em código Morse para radioamadores, feito para treinar com o seu paddle de verdade: das primeiras letras ao seu indicativo e aos prosinais, com uma prova final no formato da Anatel e certificado de conclusão."
        }
        ThemedText {
            textFormat: Text.StyledText
            color: Theme.muted
            text: "Criado por <b><font color=\"" + Theme.text + "\">Davor Quimel</font></b> · <font face=\"" + Theme.monoFont + "\">PR8JVN</font>"
        }
    }
}
