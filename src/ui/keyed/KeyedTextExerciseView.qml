pragma ComponentBehavior: Bound
import QtQuick
import Tonikey

// The look of a keyed-text exercise over a model that a view model owns: the target cells, the
// pattern being keyed and the outcome tint. `size` "xl" is the larger type of the trail and
// personal stages.
Item {
    id: root
    required property KeyedTextExerciseModel exercise
    property bool showGuide: false
    property string size: "lg"

    readonly property int charSize: size === "xl" ? 56 : 40

    implicitWidth: Math.max(targets.implicitWidth, keyingLine.implicitWidth) + 48
    implicitHeight: body.implicitHeight + 48

    // Backspace anywhere in the window takes back the last character; a text field that has the
    // focus keeps the key for itself.
    Shortcut {
        sequence: "Backspace"
        context: Qt.WindowShortcut
        onActivated: root.exercise.backspace()
    }

    RoundedBox {
        id: tint
        anchors.fill: parent
        radius: Theme.radius
        color: root.exercise.status === KeyedTextExerciseModel.Ok ? Theme.tint(Theme.ok, 0.10)
             : root.exercise.status === KeyedTextExerciseModel.Bad ? Theme.tint(Theme.bad, 0.10) : "transparent"
        border.width: root.exercise.status === KeyedTextExerciseModel.None ? 0 : 1
        border.color: root.exercise.status === KeyedTextExerciseModel.Ok ? Theme.okGlow : Theme.badGlow
        Behavior on color {
            ColorAnimation { duration: Theme.fast }
        }
    }

    Connections {
        target: root.exercise
        function onStateChanged() {
            if (root.exercise.status === KeyedTextExerciseModel.Bad)
                shake.restart();
        }
    }
    SequentialAnimation {
        id: shake
        NumberAnimation { target: shift; property: "x"; to: -8; duration: 60 }
        NumberAnimation { target: shift; property: "x"; to: 8; duration: 90 }
        NumberAnimation { target: shift; property: "x"; to: -5; duration: 80 }
        NumberAnimation { target: shift; property: "x"; to: 0; duration: 70 }
    }

    Column {
        id: body
        anchors.fill: parent
        anchors.margins: 24
        spacing: 18
        transform: Translate { id: shift }

        Flow {
            id: targets
            width: parent.width
            spacing: 6
            Repeater {
                model: root.exercise.cells
                delegate: TargetCell {
                    required property keyedCell row
                    cell: row
                    charSize: root.charSize
                    showGuide: root.showGuide
                }
            }
        }

        Rectangle {
            width: parent.width
            height: 1
            color: Theme.line
        }

        Item {
            id: keyingLine
            width: parent.width
            implicitWidth: keyingLeft.implicitWidth + hint.implicitWidth + 24
            height: Math.max(keyingLeft.height, hint.height)

            Row {
                id: keyingLeft
                spacing: 14
                anchors.verticalCenter: parent.verticalCenter
                ThemedText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Manipulando"
                    color: Theme.muted
                    font.pixelSize: Theme.smallSize
                }
                Item {
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.max(pendingGlyph.implicitWidth, waiting.implicitWidth)
                    height: 28
                    MorseGlyph {
                        id: pendingGlyph
                        anchors.verticalCenter: parent.verticalCenter
                        visible: root.exercise.pending !== ""
                        code: root.exercise.pending
                        size: "lg"
                        animate: true
                    }
                    ThemedText {
                        id: waiting
                        anchors.verticalCenter: parent.verticalCenter
                        visible: root.exercise.pending === ""
                        text: "aguardando o paddle…"
                        color: Theme.muted
                    }
                }
            }
            Row {
                id: hint
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 0
                ThemedText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Errou? 8 pontos ou "
                    color: Theme.muted
                    font.pixelSize: Theme.smallSize
                }
                KeyCap {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "delete"
                }
                ThemedText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: " apagam"
                    color: Theme.muted
                    font.pixelSize: Theme.smallSize
                }
            }
        }
    }
}
