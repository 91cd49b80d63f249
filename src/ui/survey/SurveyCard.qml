import QtQuick
import Tonikey

// The monthly survey over the whole window while it is open: the page behind is dimmed and takes
// no pointer input until the learner answers or declines.
Item {
    id: card
    property SurveyCardModel model: SurveyCardModel {}

    visible: model.open

    // Built only while open: closed, as on nearly every start, its texts would still be laid out
    // and their glyphs prepared for the first frame.
    Loader {
        anchors.fill: parent
        active: card.model.open
        Component.onCompleted: setSource("SurveyDialog.qml", { model: card.model })
    }
}
