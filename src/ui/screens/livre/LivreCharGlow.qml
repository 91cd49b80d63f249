import QtQuick
import Tonikey

// The glow under one teleprinter character, the size of its button and following its pop-in.
Item {
    id: slot
    property LivreCharButton button

    width: button ? button.width : 0
    height: button ? button.height : 0
    scale: button ? button.scale : 1
    transform: Translate { y: slot.button ? slot.button.liftY : 0 }

    SoftGlow {
        visible: !!slot.button
        x: (slot.width - width) / 2
        y: slot.button ? slot.button.letterItem.height / 2 - height / 2 : 0
        spread: slot.button ? slot.button.glowSpread : 8
        width: (slot.button ? slot.button.letterItem.paintedWidth : 0) + 2 * spread
        height: (slot.button ? slot.button.letterItem.paintedHeight * 0.5 : 0) + 2 * spread
        cornerRadius: height / 2
        color: slot.button ? slot.button.glowColor : "transparent"
    }
}
