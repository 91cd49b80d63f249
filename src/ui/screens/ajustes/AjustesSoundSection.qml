import QtQuick
import Tonikey

// "Som": tone and volume, a word to hear them, and the sound path they take.
AjustesSection {
    id: section
    required property AjustesModel model
    title: "Som"

    RangeField {
        width: parent.width
        label: "Tom"
        value: section.model.settings.toneHz
        min: 300
        max: 1000
        step: 10
        unit: "Hz"
        onChange: value => section.model.settings.toneHz = value
    }
    RangeField {
        width: parent.width
        label: "Volume"
        value: section.model.volumePercent
        min: 0
        max: 100
        unit: "%"
        onChange: value => section.model.volumePercent = Math.round(value)
    }
    ActionButton {
        text: "Testar som"
        iconName: section.model.playing ? "stop" : "play"
        onClicked: section.model.testSound()
    }
    AjustesSoundPath {
        model: section.model
    }
}
