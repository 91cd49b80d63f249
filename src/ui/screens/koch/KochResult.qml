import QtQuick
import Tonikey

// A graded copy: the accuracy ring, the verdict, "Repetir", the next lesson when won, and the
// comparison of what was sent with what was typed.
Column {
    id: result
    property KochModel model

    spacing: 22

    Item {
        width: parent.width
        height: Math.max(verdict.height, actions.height)

        Row {
            id: verdict
            spacing: 22
            ProgressRing {
                value: result.model.accuracy
                size: 120
                hue: result.model.passed ? 140 : 10
                text: result.model.percent + "%"
                caption: "acerto"
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                ThemedText {
                    text: result.model.resultHeading
                    font.pixelSize: 22
                    font.weight: Font.Bold
                }
                ThemedText {
                    width: Math.min(implicitWidth, result.width - 140 - actions.width - 60)
                    text: result.model.resultText
                    color: Theme.muted
                    wrapMode: Text.WordWrap
                }
            }
        }
        Row {
            id: actions
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10
            ActionButton {
                text: "Repetir"
                iconName: "refresh"
                onClicked: result.model.start()
            }
            ActionButton {
                visible: result.model.canTakeNext
                primary: true
                text: "Lição " + result.model.nextLesson
                arrow: true
                onClicked: result.model.takeNext()
            }
        }
    }

    Flow {
        width: parent.width
        spacing: 2
        Repeater {
            model: result.model.comparison
            delegate: Item {
                id: cell
                required property string token
                required property string typedToken
                required property int mark
                required property bool space

                width: space ? 12 : Math.max(letter.implicitWidth, 16) + 6
                height: 48
                RoundedBox {
                    visible: !cell.space && (cell.mark === AlignmentList.Wrong || cell.mark === AlignmentList.Extra)
                    anchors.fill: parent
                    radius: 6
                    color: cell.mark === AlignmentList.Wrong ? Theme.tint(Theme.bad, 0.12) : Theme.panel
                }
                ThemedText {
                    id: letter
                    visible: !cell.space
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 2
                    text: cell.token
                    mono: true
                    font.pixelSize: 22
                    font.weight: Font.DemiBold
                    font.strikeout: cell.mark === AlignmentList.Missing
                    opacity: cell.mark === AlignmentList.Missing ? 0.55 : 1
                    color: cell.mark === AlignmentList.Ok ? Theme.ok
                         : cell.mark === AlignmentList.Extra ? Theme.muted : Theme.bad
                }
                ThemedText {
                    visible: cell.mark === AlignmentList.Wrong && !cell.space
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 2
                    text: cell.typedToken
                    mono: true
                    font.pixelSize: 11
                    color: Theme.bad
                }
            }
        }
    }
}
