import QtQuick
import Tonikey

// "Material de estudo": the free study guide and the product's web page.
Panel {
    id: card
    required property SobreModel model
    implicitHeight: body.implicitHeight + 48

    Column {
        id: body
        x: 24
        y: 24
        width: parent.width - 48
        spacing: 12
        ThemedText {
            text: "Material de estudo"
            font.pixelSize: 18
            font.weight: Font.DemiBold
        }
        ThemedText {
            width: parent.width
            wrapMode: Text.WordWrap
            lineHeight: 1.3
            color: Theme.muted
            font.pixelSize: Theme.smallSize + 1
            text: "O Velarim (classes C e B) cobre legislação, técnica e ética operacional para a prova da Anatel. Gratuito, em PDF."
        }
        Flow {
            width: parent.width
            spacing: 8
            ActionButton {
                iconName: "book"
                text: "Baixar o guia (PDF)"
                onClicked: card.model.openStudyGuide()
            }
            ActionButton {
                ghost: true
                iconName: "external"
                text: card.model.siteName
                onClicked: card.model.openProductPage()
            }
        }
    }
}
