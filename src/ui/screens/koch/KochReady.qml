import QtQuick
import Tonikey

// Before a copy: the lesson's new character, its sound, and the start.
Column {
    id: ready
    property KochModel model

    spacing: 18

    ThemedText {
        text: "CARACTERE NOVO"
        color: Theme.muted
        font.pixelSize: Theme.captionSize
        font.weight: Font.DemiBold
        font.letterSpacing: 1.4
    }
    Row {
        spacing: 32
        Item {
            width: giant.implicitWidth
            height: giant.implicitHeight
            SoftGlow {
                anchors.centerIn: parent
                spread: 28
                width: giant.paintedWidth * 0.7 + 2 * spread
                height: giant.paintedHeight * 0.5 + 2 * spread
                cornerRadius: height / 2
                color: Theme.tint(Theme.amber, 0.22)
            }
            ThemedText {
                id: giant
                text: ready.model.newChar
                mono: true
                color: Theme.warmWhite
                font.pixelSize: 120
                font.weight: Font.Bold
            }
        }
        MorseGlyph {
            anchors.verticalCenter: parent.verticalCenter
            code: ready.model.newPattern
            size: "lg"
        }
    }
    Flow {
        width: parent.width
        spacing: 12
        ActionButton {
            big: true
            text: "Ouvir " + ready.model.newChar
            iconName: "play"
            onClicked: ready.model.hearNew()
        }
        ActionButton {
            big: true
            primary: true
            text: "Iniciar cópia"
            arrow: true
            keyHint: "Enter"
            enterPriority: 1
            onClicked: ready.model.start()
        }
    }
}
