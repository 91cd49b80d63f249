import QtQuick
import QtQuick.Controls.Basic as C
import Tonikey

// The highlighted panel of the free keying screen: the teleprinter text and the typing field.
Rectangle {
    id: panel
    property LivreModel model
    property bool shortWindow: false
    property real minHeight: 220

    implicitHeight: column.implicitHeight + 36
    radius: Theme.radius
    color: Theme.tint(Theme.amber, 0.035)
    border.color: Theme.tint(Theme.amber, 0.18)

    Column {
        id: column
        anchors.fill: parent
        anchors.margins: 18
        spacing: 14

        Flickable {
            id: paper
            width: parent.width
            height: Math.max(panel.minHeight, Math.min(460, contentHeight))
            contentWidth: width
            contentHeight: flow.implicitHeight + 8
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            NumberAnimation {
                id: scrollToEnd
                target: paper
                property: "contentY"
                duration: 350
                easing.type: Easing.OutCubic
            }
            Connections {
                target: panel.model
                function onEntryCountChanged() {
                    scrollToEnd.to = Math.max(0, paper.contentHeight - paper.height);
                    scrollToEnd.restart();
                }
                function onTextChanged() { caret.restart() }
            }

            ThemedText {
                visible: panel.model.showPlaceholder
                width: paper.width
                text: panel.model.placeholder
                wrapMode: Text.WordWrap
                color: Theme.faint
                font.pixelSize: 18
                lineHeight: 1.4
            }

            Flow {
                id: flow
                visible: !panel.model.showPlaceholder
                width: paper.width
                spacing: 14
                Repeater {
                    model: panel.model.teleprinter
                    // Only the words on the visible part of the paper, and a line or so around
                    // it, have their characters made: a long text costs what a screenful does.
                    // A word scrolled away keeps its size, so the layout does not move.
                    delegate: Item {
                        id: wordSlot
                        required property TeleprinterWord letters
                        // Past the paper's edges by more than a line, so that a word is made
                        // before it scrolls in; by its top alone, which its own size cannot move.
                        readonly property real margin: 140
                        property size kept
                        width: word.item ? (word.item as Item).implicitWidth : kept.width
                        height: word.item ? (word.item as Item).implicitHeight : kept.height
                        onWidthChanged: if (word.item) kept = Qt.size(width, height)
                        onHeightChanged: if (word.item) kept = Qt.size(width, height)

                        // The loaded row reaches this file's ids; the linter follows ids into a
                        // component only when it is bound, and this Qt's Loader cannot build
                        // bound components.
                        Loader {
                            id: word
                            active: wordSlot.y >= paper.contentY - wordSlot.margin // qmllint disable unqualified
                                    && wordSlot.y <= paper.contentY + paper.height + wordSlot.margin
                            sourceComponent: Item {
                                implicitWidth: characters.implicitWidth
                                implicitHeight: characters.implicitHeight
                                // The glows first, beneath every character of the word: drawn
                                // one after another they are drawn together.
                                Row {
                                    Repeater {
                                        model: letterRepeater.count
                                        delegate: LivreCharGlow {
                                            required property int index
                                            button: letterRepeater.count > index // qmllint disable unqualified
                                                    ? letterRepeater.itemAt(index) as LivreCharButton // qmllint disable unqualified
                                                    : null
                                        }
                                    }
                                }
                                Row {
                                    id: characters
                                    // 14 px of Flow spacing plus this make the 30 px between words.
                                    rightPadding: 16
                                    Repeater {
                                        id: letterRepeater
                                        model: wordSlot.letters // qmllint disable unqualified
                                        delegate: LivreCharButton {
                                            required property int entryIndex
                                            required ch
                                            required pattern
                                            required typed
                                            required unreadable
                                            required tooltip
                                            fresh: entryIndex === panel.model.freshIndex // qmllint disable unqualified
                                            onClicked: panel.model.playEntry(entryIndex) // qmllint disable unqualified
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
                Rectangle {
                    width: 16
                    height: 30
                    color: Theme.amber
                    radius: 2
                    opacity: caret.lit ? 1 : 0
                    // Blinks while the learner is at it, and stands still five seconds after the
                    // text last changed, as desktop carets do.
                    Blinker {
                        id: caret
                        running: panel.Window.active
                        interval: 500
                        blinks: 5
                    }
                }
            }
        }

        LivreTypingBar {
            width: parent.width
            model: panel.model
        }
    }
}
