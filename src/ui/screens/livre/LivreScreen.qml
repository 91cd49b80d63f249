import QtQuick
import QtQuick.Controls.Basic as C
import QtQuick.Layouts
import Tonikey

// Free keying: the paddle (or the typing field) writes a teleprinter text that is measured and
// can be played back. Behaviour lives in LivreModel; this only lays out and binds.
Item {
    id: screen
    readonly property alias model: vm
    readonly property bool shortWindow: Window.height > 0 && Window.height <= 780
    readonly property bool narrow: Window.width > 0 && Window.width <= 1100

    implicitWidth: 1120
    implicitHeight: page.implicitHeight

    LivreModel {
        id: vm
    }

    ColumnLayout {
        id: page
        width: Math.min(parent.width, 1120)
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: screen.shortWindow ? 14 : 22

        ScreenHeader {
            Layout.fillWidth: true
            eyebrow: "Prática livre"
            title: "Manipule à vontade"

            ActionButton {
                text: vm.hearing ? "Parar" : "Ouvir o que enviei"
                iconName: vm.hearing ? "stop" : "play"
                enabled: vm.canHear || vm.hearing
                onClicked: vm.hear()
            }
            ActionButton {
                id: loopButton
                text: vm.looping ? "Parar loop" : "Tocar em loop"
                iconName: vm.looping ? "stop" : "repeat"
                enabled: vm.canLoop
                C.ToolTip.visible: hovered
                C.ToolTip.delay: 400
                C.ToolTip.text: "Toca o texto da fita sem parar, com 3 segundos de pausa entre as repetições"
                onClicked: vm.toggleLoop()

                SoftGlow {
                    z: -1
                    visible: vm.looping
                    anchors.centerIn: parent
                    spread: 12
                    width: parent.width + 2 * spread
                    height: parent.height + 2 * spread
                    cornerRadius: Theme.smallRadius
                    color: Theme.cyanGlow
                    SequentialAnimation on opacity {
                        running: vm.looping && screen.Window.active
                        loops: Animation.Infinite
                        alwaysRunToEnd: true
                        NumberAnimation { from: 1; to: 0.35; duration: 700; easing.type: Easing.InOutSine }
                        NumberAnimation { from: 0.35; to: 1; duration: 700; easing.type: Easing.InOutSine }
                    }
                }
                RoundedBox {
                    visible: vm.looping
                    anchors.fill: parent
                    radius: Theme.smallRadius
                    color: "transparent"
                    border.color: Theme.cyan
                }
            }
            ActionButton {
                text: "Limpar"
                iconName: "trash"
                danger: true
                onClicked: vm.clear()
            }
        }

        // The lead, with the paddle keys as key caps.
        Flow {
            Layout.fillWidth: true
            Layout.maximumWidth: 620
            Layout.topMargin: -12
            spacing: 4
            ThemedText { text: "Seu paddle ("; color: Theme.muted }
            KeyCap { text: KeyingServices.dotKeyLabel }
            ThemedText { text: " ponto, "; color: Theme.muted }
            KeyCap { text: KeyingServices.dashKeyLabel }
            Repeater {
                model: " traço) é decodificado ao vivo. Oito pontos apagam a última letra.".split(" ").filter(w => w !== "")
                delegate: ThemedText {
                    required property string modelData
                    text: modelData
                    color: Theme.muted
                }
            }
        }

        Tape {
            Layout.fillWidth: true
            Layout.preferredHeight: implicitHeight
            seconds: 7
            tapeHeight: 170
            label: "Fita ao vivo"
        }

        GridLayout {
            Layout.fillWidth: true
            columns: screen.narrow ? 1 : 2
            columnSpacing: 22
            rowSpacing: 22

            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: screen.shortWindow ? 14 : 22
                LivreTeleprinter {
                    Layout.fillWidth: true
                    model: vm
                    shortWindow: screen.shortWindow
                    minHeight: Window.height > 0 && Window.height <= 700 ? 110 : screen.shortWindow ? 140 : 220
                }
                SpacingPanel {
                    Layout.fillWidth: true
                    compact: screen.shortWindow
                }
            }
            LivreSidePanel {
                Layout.preferredWidth: screen.narrow ? -1 : 320
                Layout.fillWidth: screen.narrow
                Layout.alignment: Qt.AlignTop
                model: vm
                shortWindow: screen.shortWindow
            }
        }

        Row {
            visible: !screen.shortWindow
            spacing: 8
            ThemedText {
                anchors.verticalCenter: parent.verticalCenter
                text: "Sugestões:"
                color: Theme.muted
                font.pixelSize: Theme.smallSize
            }
            Repeater {
                model: vm.suggestions
                delegate: RoundedBox {
                    id: badge
                    required property var modelData
                    width: word.implicitWidth + 20
                    height: 26
                    radius: 8
                    color: Theme.panel2
                    border.color: Theme.line2
                    HoverHandler { id: badgeHover }
                    C.ToolTip.visible: badgeHover.hovered
                    C.ToolTip.text: modelData.tooltip
                    ThemedText {
                        id: word
                        anchors.centerIn: parent
                        text: badge.modelData.text
                        mono: true
                        font.weight: Font.DemiBold
                        color: Theme.amber
                    }
                }
            }
        }
    }
}
