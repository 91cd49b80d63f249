import QtQuick
import QtQuick.Controls
import Tonikey

// "Área restrita": the administrator password, checked by the service.
Column {
    id: lock
    property AdminModel model
    spacing: 22

    ScreenHeader {
        width: parent.width
        eyebrow: "Administração"
        title: "Área restrita"
        lead: "Estatísticas de uso do Tonikey e as respostas do NPS."
    }

    Panel {
        width: Math.min(parent.width, 460)
        implicitHeight: form.implicitHeight + 56

        Column {
            id: form
            x: 28
            y: 28
            width: parent.width - 56
            spacing: 14

            Icon {
                name: "lock"
                color: Theme.amber
                width: 28
                height: 28
            }
            ThemedText {
                text: "Senha de administrador"
                color: Theme.muted
                font.pixelSize: Theme.smallSize
            }
            TextField {
                id: field
                width: parent.width
                implicitHeight: 40
                leftPadding: 12
                echoMode: TextInput.Password
                inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                font.family: Theme.monoFont
                color: Theme.text
                Component.onCompleted: if (lock.visible) forceActiveFocus()
                onAccepted: if (text !== "" && !lock.model.busy) lock.model.login(text)
                background: RoundedBox {
                    radius: Theme.smallRadius
                    color: Theme.panel2
                    border.color: field.activeFocus ? Theme.amber : Theme.line2
                }
            }
            ThemedText {
                width: parent.width
                visible: lock.model.loginError !== ""
                text: lock.model.loginError
                color: Theme.bad
                wrapMode: Text.WordWrap
            }
            ActionButton {
                primary: true
                text: lock.model.busy ? "Entrando…" : "Entrar"
                enabled: field.text !== "" && !lock.model.busy
                onClicked: lock.model.login(field.text)
            }
        }
    }
}
