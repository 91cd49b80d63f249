import QtQuick
import Tonikey

// The glow under one teleprinter character while it pops in, the size of its button and
// following it; a settled character draws its own.
Item {
    id: slot
    property LivreCharButton button

    width: button ? button.width : 0
    height: button ? button.height : 0
    scale: button ? button.scale : 1
    transform: Translate { y: slot.button ? slot.button.liftY : 0 }

    SoftGlow {
        visible: !!slot.button && slot.button.settling
        x: (slot.width - width) / 2
        y: slot.button ? slot.button.letterSize.height / 2 - height / 2 : 0
        spread: slot.button ? slot.button.glowSpread : 8
        width: (slot.button ? slot.button.letterSize.width : 0) + 2 * spread
        height: (slot.button ? slot.button.letterSize.height * 0.5 : 0) + 2 * spread
        cornerRadius: height / 2
        color: slot.button ? slot.button.glowColor : "transparent"
    }
}
