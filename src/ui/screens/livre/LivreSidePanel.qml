pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tonikey

// The side column of the free keying screen: the letter being formed, the figures and the two
// keying sliders.
ColumnLayout {
    id: side
    property LivreModel model
    property bool shortWindow: false

    spacing: shortWindow ? 10 : 16

    Panel {
        Layout.fillWidth: true
        implicitHeight: letter.implicitHeight + (side.shortWindow ? 24 : 36)
        Column {
            id: letter
            anchors.centerIn: parent
            width: parent.width - 36
            spacing: side.shortWindow ? 8 : 14
            ThemedText {
                width: parent.width
                text: side.model.letterHeading.toUpperCase()
                color: Theme.muted
                font.pixelSize: Theme.captionSize
                font.weight: Font.DemiBold
                font.letterSpacing: 1.1
            }
            Item {
                width: parent.width
                height: side.shortWindow ? 24 : 30
                Repeater {
                    // A new model value recreates the glyph, so it pops in afresh.
                    model: side.model.letterPattern !== "" ? [side.model.letterSerial] : []
                    delegate: MorseGlyph {
                        anchors.centerIn: parent
                        code: side.model.letterPattern
                        size: "xl"
                        animate: true
                    }
                }
                ThemedText {
                    anchors.centerIn: parent
                    visible: side.model.letterPattern === ""
                    text: "—"
                    color: Theme.muted
                    font.pixelSize: 26
                }
            }
            ThemedText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: side.model.letterCaption === "" ? " " : side.model.letterCaption
                mono: true
                color: Theme.muted
                font.letterSpacing: 3
            }
        }
    }

    // Ritmo across the column, the two counts below it: three across would cut the captions.
    GridLayout {
        Layout.fillWidth: true
        columns: 2
        columnSpacing: 8
        rowSpacing: 8
        StatTile {
            Layout.columnSpan: 2
            Layout.fillWidth: true
            k: "Ritmo"
            v: side.model.rhythm
            unit: "PPM"
            accent: true
        }
        StatTile {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            k: "Caracteres"
            v: String(side.model.characters)
        }
        StatTile {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            k: "Ilegíveis"
            v: String(side.model.unreadable)
        }
    }

    Panel {
        Layout.fillWidth: true
        implicitHeight: sliders.implicitHeight + (side.shortWindow ? 24 : 36)
        Column {
            id: sliders
            anchors.centerIn: parent
            width: parent.width - 36
            spacing: side.shortWindow ? 12 : 20
            RangeField {
                width: parent.width
                label: "Velocidade do keyer"
                value: side.model.keyerWpm
                min: 5
                max: 40
                unit: "PPM"
                onChange: value => side.model.setKeyerWpm(value)
            }
            RangeField {
                width: parent.width
                label: "Tolerância do espaço entre letras"
                value: side.model.charGapUnits
                min: 1.5
                max: 3.5
                step: 0.25
                unit: "pontos"
                decimals: 2
                hint: side.shortWindow ? "" : "Silêncio que fecha uma letra. 3 é o padrão; menor perdoa espaçamento curto."
                onChange: value => side.model.setCharGapUnits(value)
            }
        }
    }
}
