import QtQuick
import Tonikey

// The monthly survey over the whole window while it is open: the page behind is dimmed and takes
// no pointer input until the learner answers or declines.
Item {
    id: card
    property SurveyCardModel model: SurveyCardModel {}

    visible: model.open

    Rectangle {
        anchors.fill: parent
        color: Theme.scrim
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            hoverEnabled: true
            onWheel: (wheel) => wheel.accepted = true
        }
    }

    Panel {
        id: dialog
        anchors.centerIn: parent
        width: Math.min(560, card.width - 48)
        implicitHeight: content.implicitHeight + 56
        color: Theme.bg2
        border.color: Theme.line2
        Accessible.role: Accessible.Dialog
        Accessible.name: card.model.stage === SurveyCardModel.Thanks
                         ? card.model.thanksHeading : card.model.title

        Item {
            id: content
            x: 28
            y: 28
            width: parent.width - 56
            implicitHeight: card.model.stage === SurveyCardModel.Thanks
                            ? thanks.implicitHeight : question.implicitHeight
            SurveyQuestion {
                id: question
                width: parent.width
                visible: card.model.stage === SurveyCardModel.Question
                model: card.model
            }
            SurveyThanks {
                id: thanks
                width: parent.width
                visible: card.model.stage === SurveyCardModel.Thanks
                model: card.model
            }
        }
    }
}
