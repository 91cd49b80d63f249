pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as C
import QtQml.Models
import Tonikey

// The highlighted panel of the free keying screen: the teleprinter text and the typing field.
Rectangle {
    id: panel
    property LivreModel model
    property bool shortWindow: false
    property real minHeight: 220
    // The characters' font, which the teleprinter's lines are laid out with.
    readonly property font letterFont: Qt.font({
        family: Theme.monoFont,
        pixelSize: 30,
        weight: Font.DemiBold
    })

    implicitHeight: column.implicitHeight + 36
    radius: Theme.radius
    color: Theme.tint(Theme.amber, 0.035)
    border.color: Theme.tint(Theme.amber, 0.18)

    Column {
        id: column
        anchors.fill: parent
        anchors.margins: 18
        spacing: 14

        ListView {
            id: paper
            objectName: "teleprinterPaper"
            readonly property TeleprinterModel lines: panel.model.teleprinter
            width: parent.width
            // The paper's height follows the laid-out text at once, before the list lays out.
            height: Math.max(panel.minHeight, Math.min(460, lines.contentHeight + 8))
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            spacing: lines.lineSpacing
            // A line or so made past each edge, so that a line is ready before it scrolls in.
            cacheBuffer: 140
            currentIndex: -1
            highlightFollowsCurrentItem: false
            model: lines
            // Below the last line: the caret when it wrapped onto a line of its own.
            bottomMargin: lines.trailingHeight + 8

            Binding {
                target: paper.lines
                property: "width"
                value: paper.width
            }
            Binding {
                target: paper.lines
                property: "font"
                value: panel.letterFont
            }

            NumberAnimation {
                id: scrollToEnd
                target: paper
                property: "contentY"
                duration: 350
                easing.type: Easing.OutCubic
            }
            function endY(): real {
                return paper.originY + Math.max(0, paper.lines.contentHeight + 8 - paper.height);
            }
            Connections {
                target: panel.model
                function onEntryCountChanged() {
                    scrollToEnd.to = paper.endY();
                    scrollToEnd.restart();
                }
                function onTextChanged() { caret.restart() }
            }
            // Laid out anew for another font, the list starts from its top; the text's end is
            // what the learner was looking at.
            Connections {
                target: paper.lines
                function onModelReset() {
                    scrollToEnd.stop();
                    paper.forceLayout();
                    paper.contentY = paper.endY();
                }
            }

            delegate: Item {
                id: line
                required property int index
                required property real lineHeight
                readonly property var root: paper.lines.index(index, 0)
                width: paper.width
                height: lineHeight

                // The glows first, beneath every character of the line: drawn one after
                // another they are drawn together.
                Repeater {
                    model: DelegateModel {
                        model: paper.lines
                        rootIndex: line.root
                        delegate: LivreCharGlow {
                            required property int index
                            x: button ? button.x : 0
                            button: letterRepeater.count > index
                                    ? letterRepeater.itemAt(index) as LivreCharButton
                                    : null
                        }
                    }
                }
                Repeater {
                    id: letterRepeater
                    model: DelegateModel {
                        model: paper.lines
                        rootIndex: line.root
                        delegate: LivreCharButton {
                            required property int entryIndex
                            required property real letterX
                            required ch
                            required pattern
                            required typed
                            required unreadable
                            required tooltip
                            x: letterX
                            letterFont: panel.letterFont
                            fresh: entryIndex === panel.model.freshIndex
                            onClicked: panel.model.playEntry(entryIndex)
                        }
                    }
                }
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

            Rectangle {
                visible: !panel.model.showPlaceholder
                x: paper.lines.caret.x
                y: paper.lines.caret.y
                width: paper.lines.caretSize.width
                height: paper.lines.caretSize.height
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

        LivreTypingBar {
            width: parent.width
            model: panel.model
        }
    }
}
