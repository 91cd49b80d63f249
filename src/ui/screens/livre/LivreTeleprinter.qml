pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as C
import Tonikey

// The highlighted panel of the free keying screen: the teleprinter text and the typing field.
RoundedBox {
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
            // Laid out anew for another font or width, the paper shows the text's end, where the
            // learner writes (a reset list starts from its top).
            function showEnd() {
                scrollToEnd.stop();
                paper.forceLayout();
                paper.contentY = paper.endY();
            }
            Connections {
                target: paper.lines
                // After the list has taken the reset in, which puts it back at its top.
                function onModelReset() { Qt.callLater(paper.showEnd) } // qmllint disable
            }

            delegate: TeleprinterLine {
                id: line
                required property int index
                required property real lineHeight
                width: paper.width
                height: lineHeight
                lines: paper.lines
                row: index
                font: panel.letterFont
                ink: Theme.warmWhite
                typedInk: Theme.cyanPale
                badInk: Theme.bad
                flashInk: Theme.white
                glowColor: Theme.tint(Theme.amber, 0.11)
                badGlowColor: Theme.badGlow
                dotColor: Theme.cyan
                dashColor: Theme.amber
                dotGlow: Theme.cyanGlow
                dashGlow: Theme.amberGlow
                dimColor: Theme.faint
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                onLetterClicked: entry => {
                    FocusRelease.release(line);
                    panel.model.playEntry(entry);
                }

                // Where the tool tip of the character under the pointer opens: named anew for
                // each character and opened after the delay, as a button's own would be (its
                // text is given before it opens; a tip opening on its delay keeps the text it had).
                Item {
                    id: tip
                    property int entry: -1
                    x: line.hoveredRect.x
                    y: line.hoveredRect.y
                    width: line.hoveredRect.width
                    height: line.hoveredRect.height
                    C.ToolTip.delay: 300
                    Connections {
                        target: line
                        function onHoverChanged() {
                            if (line.hoveredEntry === tip.entry)
                                return;
                            tip.entry = line.hoveredEntry;
                            tip.C.ToolTip.visible = false;
                            tip.C.ToolTip.text = line.hoveredTip;
                            tip.C.ToolTip.visible = tip.entry >= 0;
                        }
                    }
                }
            }

            // Both on the paper, scrolled with its lines.
            ThemedText {
                parent: paper.contentItem
                visible: panel.model.showPlaceholder
                width: paper.width
                text: panel.model.placeholder
                wrapMode: Text.WordWrap
                color: Theme.faint
                font.pixelSize: 18
                lineHeight: 1.4
            }

            RoundedBox {
                objectName: "teleprinterCaret"
                parent: paper.contentItem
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
