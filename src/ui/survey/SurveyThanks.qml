import QtQuick
import Tonikey

// What the survey shows for a moment after "Enviar".
Column {
    id: thanks
    property SurveyCardModel model
    spacing: 10

    ThemedText {
        anchors.horizontalCenter: parent.horizontalCenter
        text: "TU 73"
        mono: true
        color: Theme.amber
        font.pixelSize: 34
        font.weight: Font.Bold
        font.letterSpacing: 4
    }
    ThemedText {
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: thanks.model.thanksHeading
        font.pixelSize: 20
        font.weight: Font.DemiBold
    }
    ThemedText {
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: "Sua resposta ajuda a melhorar o Tonikey."
        color: Theme.muted
    }
}
