import QtQuick
import Tonikey

// The product mark and the learner's callsign; it also moves the window.
Item {
    id: brand
    property string caption: ""
    property int topPadding: 40
    property int bottomPadding: 18

    implicitHeight: topPadding + mark.height + bottomPadding

    WindowDragArea {
        anchors.fill: parent
    }

    RoundedBox {
        id: mark
        x: 18
        y: brand.topPadding
        width: 38
        height: 38
        radius: 11
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.amber }
            GradientStop { position: 1; color: Theme.amber2 }
        }
        Row {
            anchors.centerIn: parent
            spacing: 3
            RoundedBox { width: 6; height: 6; radius: 3; color: Theme.textOnAmber; anchors.verticalCenter: parent.verticalCenter }
            RoundedBox { width: 15; height: 6; radius: 3; color: Theme.textOnAmber; anchors.verticalCenter: parent.verticalCenter }
        }
    }
    Column {
        anchors.left: mark.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: mark.verticalCenter
        spacing: 1
        ThemedText {
            text: "Tonikey"
            font.pixelSize: 16
            font.weight: Font.Bold
        }
        ThemedText {
            width: parent.width
            text: brand.caption
            mono: true
            elide: Text.ElideRight
            color: Theme.muted
            font.pixelSize: Theme.smallSize
        }
    }
}
