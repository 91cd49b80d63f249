import QtQuick
import Tonikey

// "Operador e exercícios": identity, group sizes, the flags, and the two ways back to the start.
AjustesSection {
    id: section
    required property AjustesModel model
    readonly property SettingsRecord settings: model.settings
    title: "Operador e exercícios"

    AjustesRow {
        label: "Indicativo"
        hint: "Ainda não tem indicativo? Deixe em branco: a trilha usa o seu nome. Quando sair o indicativo, coloque aqui e a etapa \"Seu indicativo\" aparece na trilha."
        trailing: ActionButton {
            visible: section.model.callsignAction !== ""
            primary: true
            text: section.model.callsignAction
            onClicked: section.model.saveCallsign()
        }
        OnboardingField {
            width: parent.width
            implicitHeight: 44
            placeholderText: "Ainda não tenho"
            text: section.model.callsign
            font.family: Theme.monoFont
            font.weight: Font.Bold
            font.letterSpacing: 1.5
            Accessible.name: "Indicativo"
            onTextEdited: section.model.callsign = text
        }
    }

    AjustesRow {
        label: "Nome"
        hint: "O primeiro nome vira a etapa \"Seu nome\" da trilha, como em OP DAVOR."
        OnboardingField {
            width: parent.width
            text: section.model.name
            Accessible.name: "Nome"
            onTextEdited: section.model.name = text
            onActiveFocusChanged: if (!activeFocus) section.model.commitName()
            onEditingFinished: section.model.commitName()
        }
    }

    RangeField {
        width: parent.width
        label: "Tamanho dos grupos"
        value: section.settings.groupSize
        min: 2
        max: 8
        unit: "caracteres"
        onChange: value => section.settings.groupSize = Math.round(value)
    }
    RangeField {
        width: parent.width
        label: "Grupos por cópia"
        value: section.settings.groupCount
        min: 5
        max: 40
        onChange: value => section.settings.groupCount = Math.round(value)
    }

    AjustesRow {
        label: "Liberar todas as etapas"
        hint: "Para quem já sabe parte do código e quer pular etapas da trilha."
        trailing: Switch {
            label: "Liberar etapas"
            showLabel: false
            on: section.settings.unlockAll
            onChange: on => section.settings.unlockAll = on
        }
    }
    AjustesRow {
        label: "Liberar a prova final"
        hint: "Para quem já sabe CW: faça a prova a qualquer momento, sem concluir a trilha."
        trailing: Switch {
            label: "Liberar a prova final"
            showLabel: false
            on: section.settings.examOpen
            onChange: on => section.settings.examOpen = on
        }
    }
    AjustesRow {
        label: "Enviar estatísticas de uso"
        hint: "Envia só o indicativo, a versão e o sistema, para contar quem usa o app."
        trailing: Switch {
            label: "Enviar estatísticas de uso"
            showLabel: false
            on: section.settings.shareUsage
            onChange: on => section.settings.shareUsage = on
        }
    }
    AjustesRow {
        label: "Participar do ranking"
        hint: "Envia a sua pontuação, as etapas concluídas, a precisão e o tempo de prática, com o indicativo (ou o primeiro nome). Desligado, você sai da classificação."
        trailing: Switch {
            label: "Participar do ranking"
            showLabel: false
            on: section.settings.shareRanking
            onChange: on => section.settings.shareRanking = on
        }
    }

    Rectangle {
        width: parent.width
        height: 1
        color: Theme.line
    }

    ActionButton {
        ghost: true
        text: "Rever boas-vindas"
        iconName: "arrow-left"
        onClicked: section.model.reviewWelcome()
    }

    AjustesRow {
        label: "Recomeçar do zero"
        hint: "Apaga o indicativo, o nome, os ajustes, o progresso, as provas e o certificado, e volta para as boas-vindas como um novo usuário."
        Item {
            width: parent.width
            height: section.model.confirmingErase ? confirmRow.implicitHeight
                                                  : eraseButton.implicitHeight
            ActionButton {
                id: eraseButton
                visible: !section.model.confirmingErase
                ghost: true
                text: "Recomeçar do zero"
                iconName: "trash"
                onClicked: section.model.askErase()
            }
            Column {
                id: confirmRow
                visible: section.model.confirmingErase
                width: parent.width
                spacing: 8
                Flow {
                    width: parent.width
                    spacing: 10
                    ThemedText {
                        height: 36
                        verticalAlignment: Text.AlignVCenter
                        text: "Apagar tudo? Não dá para desfazer."
                        color: Theme.muted
                    }
                    ActionButton {
                        danger: true
                        text: "Sim, apagar tudo"
                        iconName: "trash"
                        onClicked: section.model.eraseEverything()
                    }
                    ActionButton {
                        text: "Cancelar"
                        onClicked: section.model.cancelErase()
                    }
                }
                ThemedText {
                    visible: section.model.eraseError !== ""
                    width: parent.width
                    text: section.model.eraseError
                    color: Theme.bad
                    wrapMode: Text.WordWrap
                }
            }
        }
    }
}
