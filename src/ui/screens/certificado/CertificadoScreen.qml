import QtQuick
import Tonikey

// "Certificado": the course certificate, its printed name, and saving it as PDF or PNG.
Column {
    id: screen
    spacing: 24
    readonly property CertificadoModel model: certificado

    CertificadoModel {
        id: certificado
    }

    // Without a certificate: the way to the exam.
    ScreenHeader {
        visible: !certificado.hasCertificate
        width: screen.width
        eyebrow: "Certificado"
        title: "Seu certificado aparece aqui"
        lead: "Passe na prova final (70% na transmissão e na recepção) para emitir o certificado de conclusão do curso."
    }
    ActionButton {
        visible: !certificado.hasCertificate
        primary: true
        big: true
        arrow: true
        text: "Ir para a prova final"
        onClicked: certificado.openExam()
    }

    ScreenHeader {
        visible: certificado.hasCertificate
        width: screen.width
        eyebrow: "Certificado de conclusão"
        title: "Parabéns, "
        accent: certificado.firstName
        lead: "Seu certificado está pronto. Escolha o estilo e salve em PDF para imprimir ou em PNG para compartilhar."
        SegmentedControl {
            value: certificado.theme
            options: [{ value: "noite", label: "Noite" }, { value: "papel", label: "Papel" }]
            onChange: value => certificado.theme = value
        }
    }

    CertificadoStage {
        visible: certificado.hasCertificate
        width: screen.width
        model: certificado
    }

    CertificadoSaveBar {
        visible: certificado.hasCertificate
        width: screen.width
        model: certificado
    }

    ThemedText {
        visible: certificado.hasCertificate
        width: screen.width
        wrapMode: Text.WordWrap
        color: Theme.faint
        font.pixelSize: Theme.smallSize
        text: certificado.details
    }
}
