import QtQuick
import Tonikey

// "Atualizações": what the updater does and sends, where it stands, and the buttons to check,
// install or open the download page.
Panel {
    id: card
    // Opens the download page (the screen passes the link command's use).
    signal openDownloadPage()

    readonly property bool current: UpdateState.status === UpdateState.Current
    readonly property color statusColor: UpdateState.status === UpdateState.Error ? Theme.bad
                                       : current ? Theme.ok
                                       : UpdateState.status === UpdateState.Available ? Theme.amber
                                       : Theme.muted

    implicitHeight: body.implicitHeight + 48

    Column {
        id: body
        x: 24
        y: 24
        width: parent.width - 48
        spacing: 12

        ThemedText {
            text: "Atualizações"
            font.pixelSize: 18
            font.weight: Font.DemiBold
        }
        ThemedText {
            width: parent.width
            wrapMode: Text.WordWrap
            color: Theme.muted
            font.pixelSize: Theme.smallSize + 1
            lineHeight: 1.3
            text: "O Tonikey verifica sozinho se há versão nova e avisa você. A atualização é baixada do site oficial, tem a assinatura conferida e é instalada sem sair do app."
        }
        ThemedText {
            width: parent.width
            wrapMode: Text.WordWrap
            color: Theme.muted
            font.pixelSize: Theme.smallSize + 1
            lineHeight: 1.3
            text: "Para saber quantos colegas usam o app, ele envia ao servidor o seu indicativo, a versão e o sistema. Uma vez por mês pode pedir uma nota de 0 a 10. Para o ranking, envia também a sua pontuação, as etapas concluídas, a precisão e o tempo de prática. O detalhe de cada lição fica no seu computador. Desligue cada envio em Ajustes quando quiser."
        }

        Row {
            width: parent.width
            spacing: 8
            Icon {
                id: statusIcon
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                name: card.current ? "check" : "refresh"
                color: card.statusColor
            }
            ThemedText {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - statusIcon.width - 8
                wrapMode: Text.WordWrap
                text: UpdateState.statusText
                color: card.statusColor
                font.weight: Font.DemiBold
            }
        }

        UpdateProgress {
            visible: UpdateState.status === UpdateState.Downloading
                     || UpdateState.status === UpdateState.Installing
            width: parent.width
        }

        Flow {
            width: parent.width
            spacing: 8
            ActionButton {
                visible: UpdateState.status === UpdateState.Available && !UpdateState.managedBySystem
                primary: true
                text: "Atualizar para v" + UpdateState.version
                onClicked: UpdateState.install()
            }
            ActionButton {
                visible: UpdateState.status !== UpdateState.Available || UpdateState.managedBySystem
                enabled: UpdateState.canCheck
                iconName: "refresh"
                text: "Verificar agora"
                onClicked: UpdateState.check()
            }
            ActionButton {
                ghost: true
                iconName: "external"
                text: "Página de download"
                onClicked: card.openDownloadPage()
            }
        }
    }
}
