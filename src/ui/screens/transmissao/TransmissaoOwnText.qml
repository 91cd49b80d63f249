import QtQuick
import QtQuick.Templates as T
import Tonikey

// The learner's own text for the "Meu texto" source.
Item {
    id: own
    property TransmissaoModel model

    implicitHeight: 52

    T.TextField {
        id: field
        anchors.left: parent.left
        anchors.right: useButton.left
        anchors.rightMargin: 12
        height: parent.height
        leftPadding: 16
        rightPadding: 16
        color: Theme.text
        placeholderTextColor: Theme.faint
        selectionColor: Theme.tint(Theme.amber, 0.35)
        selectedTextColor: Theme.text
        font.family: Theme.monoFont
        font.pixelSize: 18
        font.letterSpacing: 2
        verticalAlignment: TextInput.AlignVCenter
        inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhUppercaseOnly
        placeholderText: "Digite o texto para treinar"
        text: own.model.ownText
        Accessible.name: "Meu texto"
        onTextEdited: {
            const at = cursorPosition;
            own.model.ownText = text;
            if (text !== own.model.ownText) {
                text = own.model.ownText;
                cursorPosition = Math.min(at, text.length);
            }
        }
        background: RoundedBox {
            radius: Theme.smallRadius
            color: Theme.tint(Theme.black, 0.28)
            border.width: 1
            border.color: field.activeFocus ? Theme.amber : Theme.line2
        }
        ThemedText {
            x: field.leftPadding
            height: field.height
            verticalAlignment: Text.AlignVCenter
            visible: field.text === ""
            text: field.placeholderText
            color: field.placeholderTextColor
            font: field.font
        }
    }
    ActionButton {
        id: useButton
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        primary: true
        text: "Usar texto"
        onClicked: own.model.useOwnText()
    }
}
