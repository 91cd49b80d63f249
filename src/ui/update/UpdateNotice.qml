pragma ComponentBehavior: Bound
import QtQuick
import Tonikey

// The floating card that announces a new version, follows its download and offers to install.
Panel {
    id: notice
    readonly property bool busy: UpdateState.status === UpdateState.Downloading
                                 || UpdateState.status === UpdateState.Installing

    visible: UpdateState.noticeVisible
    width: 360
    height: body.implicitHeight + 32
    color: Theme.bg2
    border.color: Theme.line2
    Accessible.role: Accessible.StatusBar
    Accessible.name: "Nova versão v" + UpdateState.version

    Column {
        id: body
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 12

        Item {
            width: parent.width
            height: Math.max(head.height, close.height)
            Row {
                id: head
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                RoundedBox {
                    anchors.verticalCenter: parent.verticalCenter
                    width: badge.implicitWidth + 14
                    height: 20
                    radius: 6
                    color: Theme.amberGlow
                    ThemedText {
                        id: badge
                        anchors.centerIn: parent
                        text: "Nova versão"
                        color: Theme.amber
                        font.pixelSize: Theme.captionSize
                        font.weight: Font.DemiBold
                    }
                }
                ThemedText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "v" + UpdateState.version
                    mono: true
                    font.weight: Font.DemiBold
                }
                ThemedText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "você tem v" + UpdateState.currentVersion
                    color: Theme.muted
                    font.pixelSize: Theme.smallSize
                }
            }
            ActionButton {
                id: close
                visible: !notice.busy
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                ghost: true
                implicitHeight: 28
                leftPadding: 6
                iconName: "close"
                Accessible.name: "Fechar"
                onClicked: UpdateState.dismiss()
            }
        }

        Column {
            visible: notes.count > 0
            width: parent.width
            spacing: 4
            Repeater {
                id: notes
                model: UpdateState.noteLines
                delegate: ThemedText {
                    required property string modelData
                    width: body.width
                    text: "• " + modelData
                    wrapMode: Text.WordWrap
                    color: Theme.text
                    font.pixelSize: Theme.smallSize + 1
                }
            }
        }

        UpdateProgress {
            visible: notice.busy
            width: parent.width
        }

        ThemedText {
            visible: !notice.busy && UpdateState.status === UpdateState.Error
            width: parent.width
            text: UpdateState.error
            wrapMode: Text.WordWrap
            color: Theme.bad
            font.pixelSize: Theme.smallSize
        }

        ThemedText {
            visible: !notice.busy && UpdateState.managedBySystem
            width: parent.width
            text: "Esta instalação é atualizada pelo gerenciador de pacotes do sistema."
            wrapMode: Text.WordWrap
            color: Theme.muted
            font.pixelSize: Theme.smallSize
        }

        Row {
            visible: !notice.busy
            spacing: 8
            ActionButton {
                visible: !UpdateState.managedBySystem
                primary: true
                text: UpdateState.status === UpdateState.Error ? "Tentar de novo" : "Atualizar agora"
                onClicked: UpdateState.install()
            }
            ActionButton {
                text: "Depois"
                onClicked: UpdateState.dismiss()
            }
        }
    }
}
