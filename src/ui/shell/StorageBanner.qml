import QtQuick
import Tonikey

// The notice that the learner's changes are not being kept, over every page until the storage
// takes them again: why, where, and a retry. Its width comes from where it is placed.
RoundedBox {
    id: banner
    required property StorageNoticeModel notice

    height: Math.max(76, texts.implicitHeight + 28)
    radius: Theme.smallRadius
    color: Theme.noticeSurface
    border.color: Theme.noticeLine
    border.width: 1

    Icon {
        id: mark
        anchors.left: parent.left
        anchors.leftMargin: 18
        anchors.verticalCenter: parent.verticalCenter
        width: 22
        height: 22
        name: "info"
        color: Theme.bad
    }

    Column {
        id: texts
        anchors.left: mark.right
        anchors.leftMargin: 14
        anchors.right: retry.left
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        ThemedText {
            width: parent.width
            text: banner.notice.title
            font.weight: Font.DemiBold
            elide: Text.ElideRight
        }
        ThemedText {
            width: parent.width
            text: banner.notice.reason
            color: Theme.muted
            font.pixelSize: Theme.smallSize
            wrapMode: Text.Wrap
        }
        ThemedText {
            width: parent.width
            mono: true
            text: banner.notice.folder
            color: Theme.muted
            font.pixelSize: Theme.captionSize
            elide: Text.ElideMiddle
        }
    }

    ActionButton {
        id: retry
        objectName: "storageRetry"
        anchors.right: parent.right
        anchors.rightMargin: 14
        // At the same place below the banner's top edge however tall its text makes it.
        anchors.top: parent.top
        anchors.topMargin: 19
        iconName: "refresh"
        text: banner.notice.retryLabel
        onClicked: banner.notice.retry()
    }
}
