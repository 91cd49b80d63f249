import QtQuick
import QtQuick.Templates as T
import Tonikey

// "Criado por" with the author, and the version badge that opens the about screen.
Row {
    id: footer
    // The version of an available update, when there is one.
    property string updateVersion: ""

    spacing: 8

    ThemedText {
        anchors.verticalCenter: parent.verticalCenter
        text: "Criado por <b>Davor Quimel</b>"
        textFormat: Text.StyledText
        color: Theme.muted
        font.pixelSize: 12
    }

    T.AbstractButton {
        id: badge
        anchors.verticalCenter: parent.verticalCenter
        focusPolicy: Qt.TabFocus
        hoverEnabled: true
        implicitWidth: badgeRow.implicitWidth + 14
        implicitHeight: 20
        Accessible.name: AppSession.version
        onClicked: {
            AppSession.navigate("sobre")
            FocusRelease.release(badge)
        }
        HoverHandler {
            cursorShape: Qt.PointingHandCursor
        }
        background: RoundedBox {
            radius: 6
            color: Theme.tint(Theme.amber, badge.hovered ? 0.16 : 0.09)
            border.color: Theme.tint(Theme.amber, 0.25)
        }
        contentItem: Row {
            id: badgeRow
            leftPadding: 7
            spacing: 5
            RoundedBox {
                visible: footer.updateVersion !== ""
                anchors.verticalCenter: parent.verticalCenter
                width: 6
                height: 6
                radius: 3
                color: Theme.cyan
                SequentialAnimation on opacity {
                    running: footer.updateVersion !== "" && footer.Window.active
                    loops: 3
                    alwaysRunToEnd: true
                    NumberAnimation { to: 0.3; duration: 700 }
                    NumberAnimation { to: 1; duration: 700 }
                }
            }
            ThemedText {
                anchors.verticalCenter: parent.verticalCenter
                text: AppSession.version
                mono: true
                color: Theme.amber
                font.pixelSize: 11
                font.weight: Font.DemiBold
            }
        }
        Tip {
            visible: badge.hovered
            text: footer.updateVersion !== "" ? "Nova versão v" + footer.updateVersion + " disponível"
                                              : "Versão do aplicativo"
        }
    }
}
