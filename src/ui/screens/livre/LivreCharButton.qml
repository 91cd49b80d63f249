import QtQuick
import QtQuick.Controls.Basic as C
import QtQuick.Templates as T
import Tonikey

// One decoded character of the teleprinter; a click plays it. While it pops in it is drawn live
// (its ink eases from white, its glow is a LivreCharGlow in a layer beneath the word);
// settled, it is one picture with its glow (LivreCharPicture), so that a screenful of text costs
// a few hundred quads.
T.AbstractButton {
    id: button
    property string ch
    property string pattern
    property bool typed: false
    property bool unreadable: false
    property string tooltip
    property bool fresh: false
    // The teleprinter lays its lines out with this font.
    property font letterFont: Qt.font({
        family: Theme.monoFont,
        pixelSize: 30,
        weight: Font.DemiBold
    })

    readonly property color ink: unreadable ? Theme.bad : typed ? Theme.cyanPale : Theme.warmWhite
    readonly property color glowColor: unreadable ? Theme.badGlow : Theme.tint(Theme.amber, 0.11)
    readonly property real restingGlowSpread: 8
    readonly property real glowSpread: fresh && settle.running ? 14 : restingGlowSpread
    readonly property bool settling: settle.running
    readonly property real liftY: lift.y
    readonly property size letterSize: picture.letterSize
    property color liveInk: ink

    focusPolicy: Qt.NoFocus
    implicitWidth: picture.implicitWidth
    implicitHeight: picture.implicitHeight
    hoverEnabled: true
    Accessible.name: ch
    C.ToolTip.visible: hovered
    C.ToolTip.delay: 300
    C.ToolTip.text: tooltip
    onClicked: FocusRelease.release(button)

    contentItem: Item {
        LivreCharPicture {
            id: picture
            width: parent.width
            height: parent.height
            visible: !live.active
            ch: button.ch
            pattern: button.pattern
            font: button.letterFont
            ink: button.ink
            glowColor: button.glowColor
            glowSpread: button.restingGlowSpread
            dim: button.unreadable
            dotColor: Theme.cyan
            dashColor: Theme.amber
            dotGlow: Theme.cyanGlow
            dashGlow: Theme.amberGlow
            dimColor: Theme.faint
        }
        Loader {
            id: live
            anchors.fill: parent
            active: settle.running
            // The loaded drawing reaches this file's ids, which the linter does not follow into
            // a component that is not bound.
            sourceComponent: Item {
                Text {
                    x: (parent.width - implicitWidth) / 2
                    text: button.ch // qmllint disable unqualified
                    textFormat: Text.PlainText
                    font: picture.font // qmllint disable unqualified
                    color: button.liveInk // qmllint disable unqualified
                }
                MorseGlyph {
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: picture.marksTop // qmllint disable unqualified
                    code: button.pattern // qmllint disable unqualified
                    size: "xs"
                    dim: button.unreadable // qmllint disable unqualified
                }
            }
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
        ColorAnimation { target: button; property: "liveInk"; from: Theme.white; to: button.ink; duration: 400 }
    }
}
