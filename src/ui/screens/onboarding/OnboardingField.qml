pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Tonikey

// A text field of the welcome card.
T.TextField {
    id: field
    property bool large: false

    implicitHeight: large ? 56 : 44
    leftPadding: 16
    rightPadding: 16
    color: Theme.text
    placeholderTextColor: Theme.faint
    selectionColor: Theme.tint(Theme.amber, 0.35)
    selectedTextColor: Theme.text
    font.family: large ? Theme.monoFont : Theme.textFont
    font.pixelSize: large ? 26 : 15
    font.weight: large ? Font.Bold : Font.Normal
    font.letterSpacing: large ? 2 : 0
    verticalAlignment: TextInput.AlignVCenter
    inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase | Qt.ImhSensitiveData
    cursorDelegate: Caret {
        shown: field.cursorVisible
        text: field.text
        position: field.cursorPosition
        color: field.color
    }

    background: RoundedBox {
        radius: Theme.smallRadius
        color: Theme.tint(Theme.black, 0.28)
        border.width: 1
        border.color: field.activeFocus ? Theme.amber : Theme.line2
    }
    T.Label {
        // placeholder
        x: field.leftPadding
        height: field.height
        verticalAlignment: Text.AlignVCenter
        visible: field.text === "" && field.placeholderText !== ""
        text: field.placeholderText
        color: field.placeholderTextColor
        font: field.font
    }
}
