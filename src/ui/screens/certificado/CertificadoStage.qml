import QtQuick
import Tonikey

// The framed stage behind the preview: dark with a warm glow for the night theme, light for paper.
RoundedBox {
    id: stage
    required property CertificadoModel model
    readonly property bool paper: model.theme === "papel"

    implicitHeight: preview.height + 48
    radius: Theme.radius
    color: paper ? Theme.certificatePaperStage : Theme.certificateNightStage
    border.color: Theme.line2
    clip: true

    SoftGlow {
        visible: !stage.paper
        anchors.centerIn: parent
        width: parent.width * 0.8
        height: parent.height * 0.7
        spread: 60
        cornerRadius: 40
        color: Theme.certificateGlow
    }

    CertificatePreview {
        id: preview
        model: stage.model
        width: Math.min(1123, stage.width - 48)
        height: width * 794 / 1123
        x: (stage.width - width) / 2
        y: 24
        opacity: 0
        Accessible.role: Accessible.Graphic
        Accessible.name: "Certificado de " + stage.model.name

        // Rises in once, when the first drawing is ready.
        states: State {
            name: "shown"
            when: stage.model.previewReady
            PropertyChanges { preview.opacity: 1; preview.y: 24 }
        }
        transitions: Transition {
            to: "shown"
            SequentialAnimation {
                PropertyAction { target: preview; property: "y"; value: 40 }
                ParallelAnimation {
                    NumberAnimation { target: preview; property: "opacity"; duration: 900; easing.type: Easing.OutCubic }
                    NumberAnimation { target: preview; property: "y"; duration: 900; easing.type: Easing.OutCubic }
                }
            }
        }
    }
}
