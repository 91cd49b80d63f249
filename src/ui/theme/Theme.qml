pragma Singleton
import QtQuick

// The one dark theme: palette, type, shape and motion shared by every view.
QtObject {
    // Palette
    readonly property color bg: "#06080c"
    readonly property color bg2: "#0b0f16"
    readonly property color panel: "#09ffffff"
    readonly property color panel2: "#0fffffff"
    readonly property color line: "#12ffffff"
    readonly property color line2: "#1fffffff"
    readonly property color text: "#eef2f7"
    readonly property color muted: "#8d99ab"
    readonly property color faint: "#4a5568"
    readonly property color amber: "#ffb547"
    readonly property color amber2: "#ff8a3d"
    readonly property color amberPale: "#ffe2b0"    // the character to key next
    readonly property color amberHover: "#ffc266"   // a primary button under the pointer
    readonly property color amberDeep: "#ff9940"    // a primary button's shadow
    readonly property color cyanPale: "#a5f3e6"     // a typed character of the free keying
    readonly property color warmWhite: "#fff4e0"    // lit lamps and fresh letters
    readonly property color warmGlow: Qt.rgba(1, 0.96, 0.88, 0.42)
    readonly property color white: "#ffffff"
    readonly property color black: "#000000"
    readonly property color cyan: "#5eead4"
    readonly property color ok: "#4ade80"
    readonly property color bad: "#fb7185"
    // Text on amber surfaces (primary buttons, active icon tiles).
    readonly property color textOnAmber: "#1a1206"
    readonly property color amberSoft: Qt.rgba(1.0, 0.71, 0.28, 0.08)
    readonly property color gold: "#ffd166"
    readonly property color silver: "#c7d0dc"
    readonly property color bronze: "#e0915a"
    readonly property color violet: "#a78bfa"
    // The sidebar column, over the page backdrop.
    readonly property color sidebar: Qt.rgba(0.04, 0.055, 0.08, 0.78)
    readonly property color sidebarSolid: "#0a0e14"
    readonly property color tipSurface: "#161b24"
    // The veil behind the welcome's card.
    readonly property color onboardingVeil: Qt.rgba(0.05, 0.065, 0.09, 0.86)
    // The trail overview's cards and the path's step markers.
    readonly property color stepCardSurface: "#0a0d13"
    readonly property color stepMarkerSurface: "#0d1118"
    // The dot and dash on the brand mark.
    readonly property color brandInk: "#1c1305"
    // The Pix QR Code, on white so that any camera reads it.
    readonly property color qrDark: "#0b0f16"
    readonly property color qrLight: "#ffffff"
    // Glows are the accents at 40 to 45 % opacity.
    readonly property color amberGlow: Qt.rgba(1.0, 0.71, 0.28, 0.42)
    readonly property color cyanGlow: Qt.rgba(0.37, 0.92, 0.83, 0.42)
    readonly property color okGlow: Qt.rgba(0.29, 0.87, 0.5, 0.4)
    readonly property color badGlow: Qt.rgba(0.98, 0.44, 0.52, 0.4)
    // the stage behind the certificate preview, per certificate theme
    readonly property color certificateNightStage: "#070a10"
    readonly property color certificatePaperStage: "#e9e2d2"
    readonly property color certificateGlow: Qt.rgba(1.0, 0.78, 0.42, 0.16)
    // Notices of a failure that affects what the learner keeps: an opaque surface over any page.
    readonly property color noticeSurface: "#1d0e13"
    readonly property color noticeLine: Qt.rgba(0.98, 0.44, 0.52, 0.45)
    // Behind a dialog that holds the whole window.
    readonly property color scrim: Qt.rgba(0.01, 0.02, 0.03, 0.72)
    // Background decoration
    readonly property color backdropAmber: Qt.rgba(1.0, 0.71, 0.28, 0.10)
    readonly property color backdropTeal: Qt.rgba(0.37, 0.92, 0.83, 0.07)
    readonly property color gridLine: Qt.rgba(1, 1, 1, 0.028)
    readonly property int gridStep: 32

    // Type
    readonly property string textFont: "Inter"
    readonly property string monoFont: "JetBrains Mono"
    readonly property string displayFont: "Playfair Display"
    readonly property int fontSize: 14
    readonly property int smallSize: 12
    readonly property int captionSize: 11
    readonly property int titleSize: 30
    readonly property int valueSize: 26

    // Shape
    readonly property int radius: 18
    readonly property int smallRadius: 12

    // Motion: cubic-bezier(.2, .8, .2, 1)
    readonly property var easing: [0.2, 0.8, 0.2, 1.0, 1.0, 1.0]
    readonly property int fast: 180
    readonly property int normal: 350

    // A palette colour at another opacity: tints, rings and borders of the accents.
    function tint(base: color, alpha: real): color {
        return Qt.rgba(base.r, base.g, base.b, alpha)
    }
}
