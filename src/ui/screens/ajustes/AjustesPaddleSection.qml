import QtQuick
import Tonikey

// "Paddle": the two keys, the swap, the keying mode (iambic A or B, or a straight key) and the
// live test.
AjustesSection {
    id: section
    required property AjustesModel model
    title: "Paddle"

    AjustesRow {
        label: "Teclas do paddle"
        hint: "Clique e aperte o lado do paddle. Vale qualquer tecla ou combinação (Ctrl+C, ⌥+A…) e também Ctrl, ⌥ ou ⇧ sozinhos (esquerdo e direito contam separado). Esc cancela."
        Flow {
            width: parent.width
            spacing: 16
            Row {
                spacing: 10
                ThemedText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "<font color='" + Theme.cyan + "'>●</font> Ponto"
                    textFormat: Text.StyledText
                }
                OnboardingKeyCaptureButton {
                    which: "dotKey"
                }
            }
            Row {
                spacing: 10
                ThemedText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "<font color='" + Theme.amber + "'>▬</font> Traço"
                    textFormat: Text.StyledText
                }
                OnboardingKeyCaptureButton {
                    which: "dashKey"
                }
            }
        }
    }

    AjustesRow {
        label: "Inverter paddle (canhoto)"
        trailing: Switch {
            label: "Inverter paddle"
            showLabel: false
            on: section.model.settings.swapPaddles
            onChange: on => section.model.settings.swapPaddles = on
        }
    }

    AjustesRow {
        label: "Modo iambic"
        hint: "Apertando os dois lados, o keyer alterna ponto e traço. No modo B, ao soltar, ele ainda envia mais um elemento alternado (padrão Curtis B, o mais comum).\nVertical: para manipulador vertical. Só a tecla do ponto é usada e o som dura enquanto ela estiver apertada; a decodificação acompanha o seu próprio ritmo."
        SegmentedControl {
            value: section.model.settings.mode
            options: [{ value: "A", label: "Modo A" }, { value: "B", label: "Modo B" }, { value: "S", label: "Vertical" }]
            onChange: value => section.model.settings.mode = value
        }
    }

    AjustesRow {
        label: "Teste ao vivo"
        PaddleStatus {
            width: parent.width
        }
    }
}
