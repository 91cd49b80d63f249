import QtQuick
import Tonikey

// "Sobre": the course and its author, the Pix donation, updates, the study guide, and credits.
Column {
    id: screen
    spacing: 22

    SobreModel {
        id: sobre
    }

    SobreHero {
        width: screen.width
    }

    SobreDonation {
        width: screen.width
        model: sobre
    }

    Row {
        id: cards
        width: screen.width
        spacing: 18
        readonly property real cardWidth: (width - spacing) / 2
        UpdateCard {
            id: updates
            width: cards.cardWidth
            height: Math.max(implicitHeight, study.implicitHeight)
            onOpenDownloadPage: sobre.openDownloadPage()
        }
        SobreStudyCard {
            id: study
            width: cards.cardWidth
            height: Math.max(implicitHeight, updates.implicitHeight)
            model: sobre
        }
    }

    SobreCredits {
        width: screen.width
    }
}
