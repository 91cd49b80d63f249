import QtQuick
import Tonikey

// "Caminho do som": what the sound output really is (driver, rate, block, device buffer) and
// how long a key takes to be heard, with advice when that is long.
AjustesRow {
    id: row
    required property AjustesModel model
    readonly property var ptBR: Qt.locale("pt_BR")

    function ms(frames: int): string {
        return row.model.soundRate > 0 ? (1000 * frames / row.model.soundRate).toLocaleString(row.ptBR, 'f', 1) + " ms" : "";
    }

    label: "Caminho do som"
    hint: row.model.soundPathHint

    Column {
        width: parent.width
        spacing: 6

        ThemedText {
            width: parent.width
            visible: row.model.soundPath !== AjustesModel.Running
            wrapMode: Text.WordWrap
            color: row.model.soundPath === AjustesModel.Failed ? Theme.bad : Theme.muted
            text: row.model.soundPath === AjustesModel.Failed ? "Nenhuma saída de som pôde ser aberta." : "O som começa no primeiro toque de uma tecla do paddle ou em “Testar som”."
        }

        Flow {
            width: parent.width
            spacing: 18
            visible: row.model.soundPath === AjustesModel.Running

            Repeater {
                model: [
                    { name: "Driver", value: row.model.soundDriver },
                    { name: "Taxa", value: row.model.soundRate.toLocaleString(row.ptBR, 'f', 0) + " Hz" },
                    { name: "Bloco", value: row.model.soundBlockFrames + " amostras · " + row.ms(row.model.soundBlockFrames) },
                    { name: "Buffer do dispositivo", value: row.model.soundDeviceBufferFrames + " amostras · " + row.ms(row.model.soundDeviceBufferFrames) }
                ]
                delegate: Column {
                    id: cell
                    required property var modelData
                    spacing: 2
                    ThemedText {
                        text: cell.modelData.name
                        color: Theme.muted
                        font.pixelSize: Theme.captionSize
                    }
                    ThemedText {
                        text: cell.modelData.value
                        font.family: Theme.monoFont
                    }
                }
            }
        }

        ThemedText {
            visible: row.model.soundPath === AjustesModel.Running
            text: "Da tecla ao som: " + row.model.keyToSoundMs.toLocaleString(row.ptBR, 'f', 1) + " ms"
            color: row.model.soundPathHint === "" ? Theme.ok : Theme.amber
            font.weight: Font.Medium
        }
    }
}
