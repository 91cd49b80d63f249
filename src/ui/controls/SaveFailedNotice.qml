import QtQuick
import Tonikey

// Shown when the storage refused to keep what the learner just did; the record stays in memory
// and "Tentar de novo" writes it again.
RoundedBox {
    id: notice
    signal retry()

    implicitHeight: 56
    radius: Theme.smallRadius
    color: Theme.tint(Theme.bad, 0.10)
    border.color: Theme.tint(Theme.bad, 0.45)

    ThemedText {
        anchors.left: parent.left
        anchors.leftMargin: 18
        anchors.right: retryButton.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: "Não foi possível salvar seu progresso neste computador."
        color: Theme.bad
        elide: Text.ElideRight
    }
    ActionButton {
        id: retryButton
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        text: "Tentar de novo"
        iconName: "refresh"
        onClicked: notice.retry()
    }
}
