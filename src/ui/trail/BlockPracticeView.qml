import QtQuick
import QtQuick.Controls.Basic as C
import QtQuick.Layouts
import Tonikey

// "palavras": practice texts made of what was taught, copied by ear or keyed.
ColumnLayout {
    id: phase
    required property BlockPracticeModel model

    spacing: 18

    Flow {
        Layout.fillWidth: true
        spacing: 14
        SegmentedControl {
            value: phase.model.mode
            options: [{ value: BlockPracticeModel.Copiar, label: "Copiar de ouvido" },
                      { value: BlockPracticeModel.Transmitir, label: "Transmitir com o paddle" }]
            onChange: (value) => phase.model.mode = value
        }
        Row {
            spacing: 6
            height: 40
            HoverHandler { id: knownHover }
            C.ToolTip.visible: knownHover.hovered
            C.ToolTip.text: "O que você já conhece neste capítulo"
            Repeater {
                model: phase.model.known
                delegate: Item {
                    id: knownItem
                    required property string text
                    required property bool current
                    width: knownText.implicitWidth
                    height: 40
                    ThemedText {
                        id: knownText
                        anchors.verticalCenter: parent.verticalCenter
                        text: knownItem.text
                        mono: true
                        color: knownItem.current ? Theme.amber : Theme.faint
                        font.weight: knownItem.current ? Font.Bold : Font.Normal
                    }
                }
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 18

        RoundedBox {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            implicitHeight: body.implicitHeight + 48
            radius: Theme.radius
            color: phase.model.graded ? (phase.model.right ? Theme.tint(Theme.ok, 0.08)
                                                           : Theme.tint(Theme.bad, 0.08)) : Theme.panel
            border.color: phase.model.graded ? (phase.model.right ? Theme.okGlow : Theme.badGlow) : Theme.line

            Column {
                id: body
                x: 24
                y: 24
                width: parent.width - 48
                spacing: 16

                // Copy mode
                Column {
                    visible: phase.model.mode === BlockPracticeModel.Copiar && !phase.model.started
                    width: parent.width
                    spacing: 12
                    ThemedText {
                        text: phase.model.question
                        font.pixelSize: 22
                        font.weight: Font.Bold
                    }
                    ThemedText {
                        width: parent.width
                        text: phase.model.intro
                        wrapMode: Text.WordWrap
                        color: Theme.muted
                    }
                    ActionButton {
                        primary: true
                        text: "Começar"
                        iconName: "play"
                        keyHint: "Enter"
                        enterPriority: 1
                        onClicked: phase.model.start()
                    }
                }
                Column {
                    visible: phase.model.mode === BlockPracticeModel.Copiar && phase.model.started
                    width: parent.width
                    spacing: 14
                    Item {
                        width: parent.width
                        height: 90
                        ListeningBars {
                            visible: !phase.model.graded
                            anchors.centerIn: parent
                            on: AppSession.toneOn
                        }
                        Column {
                            visible: phase.model.graded
                            anchors.centerIn: parent
                            spacing: 8
                            ThemedText {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: phase.model.shown
                                mono: true
                                font.pixelSize: phase.model.shown.length > 12 ? 22 : phase.model.shown.length > 7 ? 30 : 40
                                font.weight: Font.Bold
                            }
                            SignRow {
                                anchors.horizontalCenter: parent.horizontalCenter
                                signs: phase.model.signs
                                glyphSize: "xs"
                                showCode: false
                                spacing: 8
                            }
                        }
                    }
                    Flow {
                        visible: phase.model.graded
                        width: parent.width
                        spacing: 4
                        Repeater {
                            model: phase.model.aligned
                            delegate: AlignedTokenView {}
                        }
                    }
                    RowLayout {
                        width: parent.width
                        spacing: 10
                        C.TextField {
                            id: answerField
                            Layout.fillWidth: true
                            readOnly: phase.model.graded
                            placeholderText: "Digite o que ouviu"
                            inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase | Qt.ImhPreferUppercase
                            font.family: Theme.monoFont
                            font.pixelSize: 18
                            color: Theme.text
                            placeholderTextColor: Theme.faint
                            background: RoundedBox {
                                radius: Theme.smallRadius
                                color: Theme.panel2
                                border.color: answerField.activeFocus ? Theme.amber : Theme.line2
                            }
                            onTextEdited: {
                                const shown = phase.model.setAnswer(text);
                                if (shown !== text)
                                    text = shown;
                            }
                            onAccepted: phase.model.submit()
                            Connections {
                                target: phase.model
                                function onFocusAnswer() { answerField.forceActiveFocus() }
                                function onChanged() {
                                    if (answerField.text !== phase.model.answer)
                                        answerField.text = phase.model.answer;
                                }
                            }
                        }
                        ActionButton {
                            primary: true
                            text: phase.model.submitLabel
                            keyHint: "↵"
                            onClicked: phase.model.submit()
                        }
                        ActionButton {
                            ghost: true
                            text: "Ouvir de novo"
                            iconName: "repeat"
                            onClicked: phase.model.hearAgain()
                        }
                    }
                }

                // Transmit mode
                Column {
                    visible: phase.model.mode === BlockPracticeModel.Transmitir
                    width: parent.width
                    spacing: 14
                    Item {
                        width: parent.width
                        height: Math.max(sendHeading.height, sendActions.height)
                        Column {
                            id: sendHeading
                            spacing: 4
                            ThemedText {
                                text: "Transmita com o paddle"
                                font.pixelSize: 20
                                font.weight: Font.Bold
                            }
                            ThemedText {
                                text: "Caractere por caractere. O espaço entre eles é o que separa um do outro."
                                color: Theme.muted
                            }
                        }
                        Row {
                            id: sendActions
                            anchors.right: parent.right
                            spacing: 12
                            ActionButton {
                                text: "Modelo"
                                iconName: "play"
                                onClicked: phase.model.model()
                            }
                            ThemedText {
                                anchors.verticalCenter: parent.verticalCenter
                                text: "Código"
                                color: Theme.muted
                                font.pixelSize: Theme.smallSize
                            }
                            Switch {
                                anchors.verticalCenter: parent.verticalCenter
                                on: phase.model.guide
                                label: "Mostrar código"
                                showLabel: false
                                onChange: (on) => phase.model.guide = on
                            }
                        }
                    }
                    Loader {
                        width: parent.width
                        active: phase.model.exercise !== null
                        // qmllint disable unqualified
                        // A loaded component reaches this file's ids; the linter follows ids into a component
                        // only when it is bound, and this Qt's Loader cannot build bound components.
                        sourceComponent: KeyedTextExerciseView {
                            exercise: phase.model.exercise
                            showGuide: phase.model.guide
                            size: "xl"
                        }
                        // qmllint enable unqualified
                    }
                    ThemedText {
                        visible: text !== ""
                        text: phase.model.result === 1 ? "✓ " + phase.model.resultText
                            : phase.model.result === 2 ? "✗ " + phase.model.resultText : ""
                        color: phase.model.result === 1 ? Theme.ok : Theme.bad
                        font.weight: Font.DemiBold
                    }
                }
            }
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: 280
            spacing: 14
            StatTile {
                Layout.fillWidth: true
                k: "Acertos"
                v: phase.model.tally
            }
            Panel {
                Layout.fillWidth: true
                implicitHeight: why.implicitHeight + 32
                Column {
                    id: why
                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 8
                    ThemedText {
                        text: "Por que " + phase.model.label.toLowerCase() + "?"
                        font.weight: Font.Bold
                    }
                    ThemedText {
                        width: parent.width
                        text: phase.model.why
                        wrapMode: Text.WordWrap
                        color: Theme.muted
                        font.pixelSize: Theme.smallSize
                    }
                    ThemedText {
                        width: parent.width
                        text: phase.model.poolLine
                        wrapMode: Text.WordWrap
                        color: Theme.faint
                        font.pixelSize: Theme.smallSize
                    }
                }
            }
        }
    }

    Tape {
        visible: phase.model.mode === BlockPracticeModel.Transmitir
        Layout.fillWidth: true
        Layout.preferredHeight: implicitHeight
        label: "Seu manipulado"
    }
}
