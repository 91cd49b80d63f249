import QtQuick
import QtQuick.Templates as T
import Tonikey

// While the groups play and after: the listening state, "Parar", "Corrigir" and the copy area.
Column {
    id: copying
    property KochModel model

    spacing: 18

    Connections {
        target: copying.model
        function onFocusCopyRequested() {
            copyArea.forceActiveFocus();
        }
    }

    Item {
        width: parent.width
        height: Math.max(status.height, buttons.height)

        Row {
            id: status
            spacing: 18
            anchors.verticalCenter: parent.verticalCenter
            ListeningBars {
                anchors.verticalCenter: parent.verticalCenter
                on: AppSession.toneOn
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                ThemedText {
                    text: copying.model.playing ? "Ouvindo…" : "Terminou — confira sua cópia"
                    font.pixelSize: 16
                    font.weight: Font.Bold
                }
                ThemedText {
                    text: copying.model.groupsHint
                    color: Theme.muted
                    font.pixelSize: Theme.smallSize
                }
            }
        }
        Row {
            id: buttons
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10
            ActionButton {
                visible: copying.model.playing
                ghost: true
                text: "Parar"
                iconName: "stop"
                onClicked: copying.model.stop()
            }
            ActionButton {
                primary: true
                text: "Corrigir"
                onClicked: copying.model.grade()
            }
        }
    }

    Item {
        id: box
        width: parent.width
        height: 160

        SoftGlow {
            visible: copyArea.activeFocus
            anchors.centerIn: parent
            spread: 14
            width: parent.width + 2 * spread
            height: parent.height + 2 * spread
            cornerRadius: Theme.smallRadius
            color: Theme.tint(Theme.amber, 0.16)
        }
        RoundedBox {
            anchors.fill: parent
            radius: Theme.smallRadius
            color: Theme.tint(Theme.black, 0.28)
            border.width: 1
            border.color: copyArea.activeFocus ? Theme.amber : Theme.line2
        }
        Flickable {
            id: scroller
            anchors.fill: parent
            anchors.margins: 2
            clip: true
            contentWidth: width
            contentHeight: copyArea.implicitHeight
            boundsBehavior: Flickable.StopAtBounds

            T.TextArea {
                id: copyArea
                width: scroller.width
                padding: 16
                wrapMode: TextEdit.Wrap
                color: Theme.text
                selectionColor: Theme.tint(Theme.amber, 0.35)
                selectedTextColor: Theme.text
                font.family: Theme.monoFont
                font.pixelSize: 22
                font.letterSpacing: 4
                inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhUppercaseOnly
                Accessible.name: "Sua cópia"
                // The copy is kept upper-cased; the field follows once the key press has moved
                // the cursor, so that typing goes on where it was.
                function showUpperCase() {
                    if (text === copying.model.typed)
                        return;
                    const at = cursorPosition;
                    text = copying.model.typed;
                    cursorPosition = Math.min(at, text.length);
                }
                onTextChanged: {
                    copying.model.typed = text;
                    // The linter takes Qt.callLater for a property of unknown type.
                    if (text !== copying.model.typed)
                        Qt.callLater(showUpperCase); // qmllint disable type
                }
                Connections {
                    target: copying.model
                    function onTypedChanged() {
                        if (copying.model.typed === "" && copyArea.text !== "")
                            copyArea.text = "";
                    }
                }
                onCursorRectangleChanged: {
                    if (cursorRectangle.y + cursorRectangle.height > scroller.contentY + scroller.height)
                        scroller.contentY = cursorRectangle.y + cursorRectangle.height - scroller.height;
                    else if (cursorRectangle.y < scroller.contentY)
                        scroller.contentY = cursorRectangle.y;
                }

                ThemedText {
                    x: copyArea.leftPadding
                    y: copyArea.topPadding
                    visible: copyArea.text === ""
                    text: "Digite aqui o que ouvir…"
                    color: Theme.faint
                    font: copyArea.font
                }
            }
        }
        // The bottom edge pulls the copy area taller (never below 140 px).
        RoundedBox {
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 5
            width: 14
            height: 4
            radius: 2
            color: Theme.line2
        }
        MouseArea {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 10
            cursorShape: Qt.SizeVerCursor
            property real startY: 0
            property real startHeight: 0
            onPressed: mouse => {
                startY = mapToItem(null, mouse.x, mouse.y).y;
                startHeight = box.height;
            }
            onPositionChanged: mouse => {
                box.height = Math.max(140, startHeight + mapToItem(null, mouse.x, mouse.y).y - startY);
            }
        }
    }
}
