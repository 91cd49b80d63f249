pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Templates as T
import Tonikey

// The survey's question: the 0 to 10 choice, the prompt and comment once a score is chosen, and
// the buttons.
Column {
    id: question
    property SurveyCardModel model
    spacing: 18

    function categoryColor(category) {
        return category === SurveyCardModel.Promoter ? Theme.ok
             : category === SurveyCardModel.Passive ? Theme.amber : Theme.bad
    }

    Item {
        width: parent.width
        height: Math.max(badge.height, close.height)
        RoundedBox {
            id: badge
            anchors.verticalCenter: parent.verticalCenter
            width: badgeText.implicitWidth + 14
            height: 22
            radius: 6
            color: Theme.amberSoft
            border.color: Theme.amberGlow
            ThemedText {
                id: badgeText
                anchors.centerIn: parent
                text: "Sua opinião"
                color: Theme.amber
                font.pixelSize: Theme.captionSize
                font.weight: Font.DemiBold
            }
        }
        ActionButton {
            id: close
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            ghost: true
            implicitHeight: 28
            leftPadding: 6
            iconName: "close"
            Accessible.name: "Agora não"
            onClicked: question.model.decline()
        }
    }

    ThemedText {
        width: parent.width
        wrapMode: Text.WordWrap
        text: question.model.title
        font.pixelSize: 20
        font.weight: Font.DemiBold
        lineHeight: 1.2
    }

    Column {
        width: parent.width
        spacing: 8
        Row {
            id: scores
            readonly property real cell: (width - 10 * spacing) / 11
            width: parent.width
            spacing: 6
            Accessible.role: Accessible.Grouping
            Accessible.name: "Nota de 0 a 10"
            Repeater {
                model: 11
                T.AbstractButton {
                    id: scoreButton
                    required property int index
                    readonly property bool chosen: question.model.score === index
                    readonly property color tone: question.categoryColor(question.model.categoryOf(index))
                    width: scores.cell
                    height: Math.min(44, Math.max(34, scores.cell))
                    focusPolicy: Qt.TabFocus
                    checkable: true
                    checked: chosen
                    Accessible.role: Accessible.RadioButton
                    Accessible.name: String(index)
                    Accessible.checked: chosen
                    onClicked: {
                        question.model.choose(index)
                        FocusRelease.release(scoreButton)
                    }
                    HoverHandler {
                        cursorShape: Qt.PointingHandCursor
                    }
                    background: RoundedBox {
                        radius: 10
                        color: scoreButton.chosen ? scoreButton.tone
                             : scoreButton.hovered ? Theme.line2 : Theme.panel2
                        border.width: 1
                        border.color: scoreButton.visualFocus ? Theme.text
                                    : Theme.tint(scoreButton.tone, scoreButton.chosen ? 1 : 0.45)
                    }
                    contentItem: ThemedText {
                        text: String(scoreButton.index)
                        mono: true
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        color: scoreButton.chosen ? Theme.textOnAmber : scoreButton.tone
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                    }
                }
            }
        }
        Item {
            width: parent.width
            height: unlikely.height
            ThemedText {
                id: unlikely
                text: "Nada provável"
                color: Theme.muted
                font.pixelSize: Theme.smallSize
            }
            ThemedText {
                anchors.right: parent.right
                text: "Com certeza"
                color: Theme.muted
                font.pixelSize: Theme.smallSize
            }
        }
    }

    Column {
        visible: question.model.score >= 0
        width: parent.width
        spacing: 8
        ThemedText {
            width: parent.width
            wrapMode: Text.WordWrap
            textFormat: Text.StyledText
            text: question.model.prompt + " <font color=\"" + Theme.muted + "\">(opcional)</font>"
            font.weight: Font.DemiBold
        }
        RoundedBox {
            width: parent.width
            // Three lines of the comment's face.
            height: 3 * commentField.font.pixelSize * 1.45 + commentField.topPadding
                    + commentField.bottomPadding
            radius: Theme.smallRadius
            color: Theme.tint(Theme.black, 0.28)
            border.width: 1
            border.color: commentField.activeFocus ? Theme.amber : Theme.line2
            Flickable {
                id: commentScroll
                anchors.fill: parent
                anchors.margins: 1
                clip: true
                contentWidth: width
                contentHeight: commentField.implicitHeight
                boundsBehavior: Flickable.StopAtBounds
                T.TextArea {
                    id: commentField
                    width: commentScroll.width
                    padding: 12
                    wrapMode: TextEdit.Wrap
                    color: Theme.text
                    selectionColor: Theme.tint(Theme.amber, 0.35)
                    selectedTextColor: Theme.text
                    font.family: Theme.textFont
                    font.pixelSize: Theme.fontSize
                    Accessible.name: question.model.prompt
                    // The model keeps at most its limit; the field follows it.
                    onTextChanged: {
                        question.model.comment = text
                        if (text !== question.model.comment) {
                            const at = Math.min(cursorPosition, question.model.comment.length)
                            text = question.model.comment
                            cursorPosition = at
                        }
                    }
                    onCursorRectangleChanged: {
                        if (cursorRectangle.y + cursorRectangle.height > commentScroll.contentY + commentScroll.height)
                            commentScroll.contentY = cursorRectangle.y + cursorRectangle.height - commentScroll.height
                        else if (cursorRectangle.y < commentScroll.contentY)
                            commentScroll.contentY = cursorRectangle.y
                    }
                }
            }
        }
    }

    Flow {
        width: parent.width
        spacing: 10
        ActionButton {
            primary: true
            text: "Enviar"
            enabled: question.model.canSend
            onClicked: question.model.send()
        }
        ActionButton {
            text: "Agora não"
            onClicked: question.model.decline()
        }
        ThemedText {
            height: 38
            verticalAlignment: Text.AlignVCenter
            text: "Uma pergunta por mês, no máximo."
            color: Theme.muted
            font.pixelSize: Theme.smallSize
        }
    }
}
