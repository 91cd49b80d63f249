pragma ComponentBehavior: Bound
import QtQuick
import Tonikey

// The exam's introduction: the rules, the way in (or the unlocking) and the past attempts.
Column {
    id: intro
    required property ProvaModel model
    property bool narrow: false
    spacing: 24

    ScreenHeader {
        width: intro.width
        eyebrow: "Prova final"
        title: "A prova de telegrafia, "
        accent: "no formato da Anatel"
        lead: "Duas partes, como na prova oficial para radioamador: transmitir uma frase e copiar outra de ouvido. Acerte pelo menos 70% em cada uma para receber o certificado de conclusão do curso."
    }

    Grid {
        id: rules
        width: intro.width
        columns: intro.narrow ? 1 : 3
        spacing: 16
        readonly property real cellWidth: (width - (columns - 1) * spacing) / columns
        ProvaRule {
            width: rules.cellWidth
            iconName: "telegraph"
            heading: "1 · Transmissão"
            body: "Uma frase aparece na tela e você a transmite letra por letra, com o paddle ou com as teclas ponto e traço. Não dá para apagar nem voltar."
        }
        ProvaRule {
            width: rules.cellWidth
            iconName: "ear"
            tint: Theme.cyan
            heading: "2 · Recepção auditiva"
            body: "Outra frase toca três vezes seguidas: 15, 10 e 5 palavras por minuto. Você escreve o que copiar e entrega no fim."
        }
        ProvaRule {
            width: rules.cellWidth
            iconName: "rosette"
            tint: Theme.ok
            heading: "Aprovação: 70%"
            body: "Contam só letras e números. Pontuação é ignorada; PT (ponto), VG (vírgula) e EH (é) são palavras comuns. Espaços entre palavras não contam."
        }
    }

    Panel {
        width: intro.width
        implicitHeight: startRow.implicitHeight + 44
        color: Theme.tint(Theme.amber, 0.07)
        border.color: Theme.tint(Theme.amber, 0.35)
        Flow {
            id: startRow
            x: 24
            y: 22
            width: parent.width - 48
            spacing: 16
            Column {
                width: Math.min(startRow.width, Math.max(320, startRow.width - buttons.implicitWidth - 16))
                spacing: 6
                ThemedText {
                    text: "Pronto para começar?"
                    font.pixelSize: 18
                    font.weight: Font.DemiBold
                }
                ThemedText {
                    width: parent.width
                    wrapMode: Text.WordWrap
                    color: Theme.muted
                    text: intro.model.open
                          ? "Reserve uns 15 minutos em silêncio. Use fones de ouvido se puder."
                          : "A prova abre quando você concluir todas as etapas da trilha. Já sabe CW? Libere a prova agora e faça quando quiser."
                }
            }
            Row {
                id: buttons
                spacing: 10
                ActionButton {
                    visible: intro.model.hasCertificate
                    text: "Ver meu certificado"
                    iconName: "rosette"
                    onClicked: intro.model.navigate("certificado")
                }
                ActionButton {
                    visible: intro.model.open
                    primary: true
                    big: true
                    arrow: true
                    keyHint: "Enter"
                    enterPriority: 1
                    text: "Começar a prova"
                    onClicked: intro.model.start()
                }
                ActionButton {
                    visible: !intro.model.open
                    primary: true
                    big: true
                    arrow: true
                    text: "Já sei CW: liberar a prova"
                    onClicked: intro.model.unlock()
                }
            }
        }
    }

    Panel {
        visible: attemptsView.count > 0
        width: intro.width
        implicitHeight: attemptsColumn.implicitHeight + 40
        Column {
            id: attemptsColumn
            x: 22
            y: 20
            width: parent.width - 44
            spacing: 10
            ThemedText {
                text: "Suas tentativas"
                font.pixelSize: 16
                font.weight: Font.DemiBold
            }
            ProvaAttemptRow {
                width: parent.width
                header: true
                date: "Data"
                tx: "Transmissão"
                rx: "Recepção"
            }
            Repeater {
                id: attemptsView
                model: intro.model.attempts
                delegate: ProvaAttemptRow {
                    required property string date
                    required property string tx
                    required property string rx
                    required property bool passed
                    width: attemptsColumn.width
                    dateText: date
                    txText: tx
                    rxText: rx
                    passedAttempt: passed
                }
            }
        }
    }

    ThemedText {
        width: intro.width
        wrapMode: Text.WordWrap
        color: Theme.faint
        font.pixelSize: Theme.smallSize
        text: "Formato baseado nas instruções publicadas para a prova de telegrafia de radioamador. Este simulado não substitui o exame nem a habilitação emitidos pela Anatel. As frases foram escritas para o Tonikey."
    }
}
