import QtQuick
import Tonikey

// The open survey: the dimmed page, which takes no pointer input, and the card in its middle.
Item {
    id: dialogArea
    objectName: "surveyDialog"
    required property SurveyCardModel model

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
        width: Math.min(560, dialogArea.width - 48)
        implicitHeight: content.implicitHeight + 56
        color: Theme.bg2
        border.color: Theme.line2
        Accessible.role: Accessible.Dialog
        Accessible.name: dialogArea.model.stage === SurveyCardModel.Thanks
                         ? dialogArea.model.thanksHeading : dialogArea.model.title

        Item {
            id: content
            x: 28
            y: 28
            width: parent.width - 56
            implicitHeight: dialogArea.model.stage === SurveyCardModel.Thanks
                            ? thanks.implicitHeight : question.implicitHeight
            SurveyQuestion {
                id: question
                width: parent.width
                visible: dialogArea.model.stage === SurveyCardModel.Question
                model: dialogArea.model
            }
            SurveyThanks {
                id: thanks
                width: parent.width
                visible: dialogArea.model.stage === SurveyCardModel.Thanks
                model: dialogArea.model
            }
        }
    }
}
