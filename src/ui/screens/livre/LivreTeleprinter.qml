pragma ComponentBehavior: Bound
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
                    delegate: Row {
                        id: wordRow
                        required property TeleprinterWord letters
                        // 14 px of Flow spacing plus this make the 30 px between words.
                        rightPadding: 16
                        Repeater {
                            model: wordRow.letters
                            delegate: LivreCharButton {
                                required property int entryIndex
                                required ch
                                required pattern
                                required typed
                                required unreadable
                                required tooltip
                                fresh: entryIndex === panel.model.freshIndex
                                onClicked: panel.model.playEntry(entryIndex)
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
                    // Blinks while the learner is at it, and stands still ten seconds after the
                    // text last changed, as desktop carets do.
                    Blinker {
                        id: caret
                        running: panel.Window.active
                        interval: 500
                        blinks: 10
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
