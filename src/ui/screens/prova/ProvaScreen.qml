import QtQuick
import Tonikey

// "Prova final": introduction, the two parts and the result, one after the other.
Item {
    id: screen
    implicitHeight: stage.implicitHeight
    // One column of panels where the window is narrow.
    readonly property bool narrow: Window.width <= 1200
    readonly property ProvaModel model: provaModel

    ProvaModel {
        id: provaModel
        window: screen.Window.window
    }

    Loader {
        id: stage
        width: screen.width
        sourceComponent: provaModel.phase === ProvaModel.Transmit ? transmitPart
                       : provaModel.phase === ProvaModel.Receive ? receivePart
                       : provaModel.phase === ProvaModel.Result ? resultView
                       : intro
    }

    // qmllint disable unqualified
    // A loaded component reaches this file's ids; the linter follows ids into a component
    // only when it is bound, and this Qt's Loader cannot build bound components.
    Component {
        id: intro
        ProvaIntro {
            model: provaModel
            narrow: screen.narrow
        }
    }
    Component {
        id: transmitPart
        ProvaTransmit {
            model: provaModel
        }
    }
    Component {
        id: receivePart
        ProvaReceive {
            model: provaModel
            narrow: screen.narrow
        }
    }
    Component {
        id: resultView
        ProvaResult {
            model: provaModel
        }
    }
    // qmllint enable unqualified
}
