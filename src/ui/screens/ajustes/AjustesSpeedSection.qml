import QtQuick
import Tonikey

// "Velocidade": the keyer, listening and effective speeds and the two decoding gaps.
AjustesSection {
    id: section
    required property AjustesModel model
    readonly property SettingsRecord settings: model.settings
    title: "Velocidade"

    RangeField {
        width: parent.width
        label: "Keyer (sua transmissão)"
        value: section.settings.keyerWpm
        min: 5
        max: 40
        unit: "PPM"
        onChange: value => section.settings.keyerWpm = value
    }
    RangeField {
        width: parent.width
        label: "Caracteres ao ouvir"
        value: section.settings.listenWpm
        min: 5
        max: 40
        unit: "PPM"
        hint: "Aprenda cada letra já em velocidade real (15–20 PPM) para ouvir o som inteiro, não pontos contados."
        onChange: value => section.settings.listenWpm = value
    }
    RangeField {
        width: parent.width
        label: "Velocidade efetiva (Farnsworth)"
        value: section.settings.effectiveWpm
        min: 3
        max: section.settings.listenWpm
        unit: "PPM"
        hint: "Espaços maiores entre letras e palavras dão tempo de pensar. Igual à de caracteres desliga o Farnsworth."
        onChange: value => section.settings.effectiveWpm = value
    }
    RangeField {
        width: parent.width
        label: "Espaço que fecha uma letra"
        value: section.settings.charGapUnits
        min: 1.5
        max: 3.5
        step: 0.25
        unit: "pontos"
        decimals: 2
        hint: "Ao decodificar seu manipulado. Padrão 3; 2 perdoa espaçamento curto de iniciante."
        onChange: value => section.settings.charGapUnits = value
    }
    RangeField {
        width: parent.width
        label: "Espaço que fecha uma palavra"
        value: section.settings.wordGapUnits
        min: 4
        max: 9
        step: 0.5
        unit: "pontos"
        decimals: 1
        onChange: value => section.settings.wordGapUnits = value
    }
}
