import QtQuick
import QtQuick.Controls.Basic as C
import QtQuick.Templates as T
import Tonikey

// One decoded character of the teleprinter; a click plays it. Its glow is drawn by a
// LivreCharGlow in a layer beneath the word, so that a whole text's glows are drawn together.
T.AbstractButton {
    id: button
    property string ch
    property string pattern
    property bool typed: false
    property bool unreadable: false
    property string tooltip
    property bool fresh: false

    readonly property color ink: unreadable ? Theme.bad : typed ? Theme.cyanPale : Theme.warmWhite
    readonly property color glowColor: unreadable ? Theme.badGlow : Theme.tint(Theme.amber, 0.11)
    readonly property real glowSpread: fresh && settle.running ? 14 : 8
    readonly property real liftY: lift.y
    readonly property Text letterItem: letter

    focusPolicy: Qt.NoFocus
    implicitWidth: Math.max(letter.implicitWidth, glyph.implicitWidth) + 6
    implicitHeight: letter.implicitHeight + glyph.implicitHeight + 6
    hoverEnabled: true
    Accessible.name: letter.text
    C.ToolTip.visible: hovered
    C.ToolTip.delay: 300
    C.ToolTip.text: tooltip
    onClicked: FocusRelease.release(button)

    contentItem: Item {
        ThemedText {
            id: letter
            anchors.horizontalCenter: parent.horizontalCenter
            text: button.ch
            mono: true
            color: button.ink
            font.pixelSize: 30
            font.weight: Font.DemiBold
        }
        MorseGlyph {
            id: glyph
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: letter.bottom
            anchors.topMargin: 4
            code: button.pattern
            size: "xs"
            dim: button.unreadable
        }
    }

    transform: Translate { id: lift }
    ParallelAnimation {
        id: settle
        running: button.fresh
        // The next letter takes `fresh` over; this one still settles.
        alwaysRunToEnd: true
        NumberAnimation { target: button; property: "scale"; from: 1.25; to: 1; duration: 400; easing.type: Easing.OutCubic }
        NumberAnimation { target: lift; property: "y"; from: -6; to: 0; duration: 400; easing.type: Easing.OutCubic }
        ColorAnimation { target: letter; property: "color"; from: Theme.white; to: button.ink; duration: 400 }
    }
}
