import QtQuick
import Tonikey

// Every shared control and icon on one page, for looking at the visual language as a whole.
Item {
    id: gallery
    anchors.fill: parent

    readonly property var iconNames: ["map", "pulse", "ear", "telegraph", "book", "chart", "gear",
        "gauge", "info", "trophy", "rosette", "sparkle", "lock", "check", "close", "arrow-right",
        "arrow-left", "chevron", "play", "stop", "repeat", "refresh", "trash", "download", "copy", "heart",
        "external"]
    property string segment: "ouvir"
    property real speed: 18
    property bool autoAdvance: true

    Flickable {
        anchors.fill: parent
        contentHeight: page.height + 60
        clip: true

        Column {
            id: page
            x: 40
            y: 30
            width: Math.min(1120, gallery.width - 80)
            spacing: 26

            ScreenHeader {
                width: parent.width
                eyebrow: "Galeria · componentes"
                title: "A linguagem visual do Tonikey"
                lead: "Glifos, anéis, controles e ícones como cada tela os usa. Pontos em ciano, traços em âmbar, em todo lugar."
                ActionButton { ghost: true; text: "Voltar"; iconName: "arrow-left" }
                ActionButton { primary: true; text: "Continuar"; arrow: true; keyHint: "Enter" }
            }

            Panel {
                width: parent.width
                height: iconFlow.height + 36
                Flow {
                    id: iconFlow
                    x: 18
                    y: 18
                    width: parent.width - 36
                    spacing: 8
                    Repeater {
                        model: gallery.iconNames
                        delegate: Column {
                            required property string modelData
                            width: 76
                            spacing: 6
                            Icon {
                                anchors.horizontalCenter: parent.horizontalCenter
                                name: parent.modelData
                            }
                            ThemedText {
                                width: parent.width
                                horizontalAlignment: Text.AlignHCenter
                                text: parent.modelData
                                color: Theme.muted
                                font.pixelSize: 10
                                elide: Text.ElideRight
                            }
                        }
                    }
                }
            }

            Flow {
                width: parent.width
                spacing: 26

                Panel {
                    width: 360
                    height: glyphs.height + 36
                    Column {
                        id: glyphs
                        x: 18
                        y: 18
                        spacing: 14
                        Repeater {
                            model: ["xs", "sm", "md", "lg", "xl"]
                            delegate: Row {
                                required property string modelData
                                spacing: 14
                                ThemedText {
                                    width: 24
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: parent.modelData
                                    mono: true
                                    color: Theme.faint
                                }
                                MorseGlyph {
                                    anchors.verticalCenter: parent.verticalCenter
                                    code: "-.-."
                                    size: parent.modelData
                                }
                            }
                        }
                        Row {
                            spacing: 18
                            MorseGlyph { code: "..-."; size: "lg"; dim: true }
                            MorseGlyph { code: ".-"; size: "lg"; animate: true }
                        }
                    }
                }

                Panel {
                    width: 420
                    height: 236
                    Row {
                        anchors.centerIn: parent
                        spacing: 28
                        ProgressRing {
                            value: 0.62
                            size: 170
                            stroke: 12
                            text: "62%"
                            caption: "da trilha"
                        }
                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 18
                            ProgressRing {
                                value: 0.3
                                size: 108
                                hue: 190
                                text: "30%"
                                caption: "etapa"
                            }
                            Row {
                                spacing: 10
                                Repeater {
                                    model: [0, 0.35, 0.8, 1]
                                    delegate: MiniRing {
                                        required property real modelData
                                        value: modelData
                                    }
                                }
                            }
                        }
                    }
                }

                Panel {
                    width: 260
                    height: 236
                    Column {
                        anchors.centerIn: parent
                        spacing: 22
                        ListeningBars { anchors.horizontalCenter: parent.horizontalCenter; on: true }
                        ListeningBars { anchors.horizontalCenter: parent.horizontalCenter; on: false }
                        Row {
                            anchors.horizontalCenter: parent.horizontalCenter
                            spacing: 6
                            KeyCap { text: "A" }
                            KeyCap { text: "C"; lit: true }
                            KeyCap { text: "Enter" }
                            KeyCap { text: "Espaço" }
                        }
                    }
                }
            }

            Flow {
                width: parent.width
                spacing: 26

                Panel {
                    width: 520
                    height: controls.height + 36
                    Column {
                        id: controls
                        x: 18
                        y: 18
                        width: parent.width - 36
                        spacing: 20
                        SegmentedControl {
                            value: gallery.segment
                            options: [{ value: "conhecer", label: "1 · Conhecer" },
                                      { value: "ouvir", label: "2 · Ouvir" },
                                      { value: "transmitir", label: "3 · Transmitir" }]
                            onChange: (v) => gallery.segment = v
                        }
                        RangeField {
                            width: parent.width
                            label: "Velocidade de escuta"
                            value: gallery.speed
                            min: 5
                            max: 40
                            unit: "PPM"
                            hint: "Velocidade de cada caractere ao ouvir."
                            onChange: (v) => gallery.speed = v
                        }
                        Row {
                            spacing: 28
                            Switch {
                                label: "Avanço automático"
                                on: gallery.autoAdvance
                                onChange: (v) => gallery.autoAdvance = v
                            }
                            Switch { label: "Desligado"; on: false }
                        }
                    }
                }

                Grid {
                    columns: 2
                    spacing: 14
                    StatTile { k: "Precisão"; v: "94"; unit: "%"; accent: true; width: 200 }
                    StatTile { k: "Velocidade"; v: "18"; unit: "PPM"; width: 200 }
                    StatTile { k: "Caracteres"; v: "1 284"; width: 200 }
                    StatTile { k: "Tempo de prática"; v: "3:42"; unit: "h"; width: 200 }
                }
            }

            Flow {
                width: parent.width
                spacing: 12
                ActionButton { text: "Normal" }
                ActionButton { text: "Ouvir"; iconName: "play" }
                ActionButton { primary: true; text: "Primário" }
                ActionButton { ghost: true; text: "Discreto" }
                ActionButton { danger: true; text: "Zerar"; iconName: "trash" }
                ActionButton { enabled: false; text: "Desativado" }
                ActionButton { big: true; primary: true; text: "Começar: As letras"; arrow: true; keyHint: "Enter" }
                ActionButton { big: true; text: "Repetir"; iconName: "repeat" }
            }
        }
    }
}
