import QtQuick
import Tonikey

// A keyboard key, for key hints and bindings.
RoundedBox {
    id: cap
    property alias text: label.text
    // Drawn on a dark surface (the default) or on an amber one.
    property bool darkSurface: true
    property bool lit: false

    implicitWidth: Math.max(implicitHeight, label.implicitWidth + 12)
    implicitHeight: 22
    radius: 6
    color: lit ? Theme.amber : darkSurface ? Theme.tint(Theme.white, 0.06) : Theme.tint(Theme.black, 0.14)
    border.width: 1
    border.color: darkSurface ? Theme.line2 : Theme.tint(Theme.black, 0.22)

    // The key's lower edge.
    RoundedBox {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 1
        height: 2
        radius: 1
        color: cap.darkSurface ? Theme.tint(Theme.white, 0.08) : Theme.tint(Theme.black, 0.18)
    }
    ThemedText {
        id: label
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -1
        mono: true
        font.pixelSize: 11
        font.weight: Font.DemiBold
        color: cap.lit ? Theme.textOnAmber : cap.darkSurface ? Theme.muted : Theme.textOnAmber
    }
}
