import QtQuick
import Tonikey

// The keyboard's way into the teleprinter. The field itself always stays empty: every key becomes
// decoder entries through the model.
RoundedBox {
    id: bar
    property LivreModel model
    readonly property bool focused: input.activeFocus

    implicitHeight: 48
    radius: Theme.smallRadius
    color: Theme.tint(Theme.black, 0.25)
    border.color: focused ? Theme.cyan : Theme.line2

    SoftGlow {
        z: -1
        visible: bar.focused
        anchors.centerIn: parent
        spread: 10
        width: parent.width + 2 * spread
        height: parent.height + 2 * spread
        cornerRadius: Theme.smallRadius
        color: Theme.tint(Theme.cyan, 0.2)
    }

    Icon {
        id: keyIcon
        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        width: 20
        height: 20
        name: "telegraph"
        color: bar.focused ? Theme.cyan : Theme.muted
    }
    TextInput {
        id: input
        anchors.left: keyIcon.right
        anchors.leftMargin: 12
        anchors.right: hint.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        color: Theme.text
        font.family: Theme.monoFont
        font.pixelSize: 15
        inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase | Qt.ImhPreferUppercase
        Accessible.name: "Digitar letras e palavras"
        onActiveFocusChanged: bar.model.typeBarFocused = activeFocus
        Keys.onPressed: event => {
            const outcome = bar.model.typeKey(event.key, event.modifiers, event.text);
            if (outcome === LivreModel.LeaveField)
                FocusRelease.release(input);
            event.accepted = outcome !== LivreModel.LeaveToPlatform;
        }
        onTextChanged: {
            if (text !== "") {
                bar.model.typeText(text);
                text = "";
            }
        }

        ThemedText {
            anchors.verticalCenter: parent.verticalCenter
            visible: input.text === "" && !input.inputMethodComposing
            text: "Digite letras e palavras aqui"
            color: Theme.faint
            font.pixelSize: 15
        }
    }
    ThemedText {
        id: hint
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        text: bar.focused ? "Espaço ou Enter toca a palavra · Esc volta ao paddle"
                          : "Clique para digitar pelo teclado"
        color: Theme.muted
        font.pixelSize: Theme.smallSize
    }
    TapHandler {
        onTapped: input.forceActiveFocus()
    }
}
