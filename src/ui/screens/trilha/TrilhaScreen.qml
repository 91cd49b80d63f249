import QtQuick
import Tonikey

// The home screen: the top panel with the greeting and the way in, then the path of every stage,
// the exam, the bonus stage and what comes after the trail.
Column {
    id: screen
    spacing: 28

    TrilhaModel {
        id: trail
    }

    TrilhaTopPanel {
        width: screen.width
        model: trail
    }

    Column {
        width: screen.width
        spacing: 14

        Repeater {
            model: trail.steps
            delegate: TrilhaPathStep {
                required property var modelData
                width: screen.width
                hue: modelData.hue
                marker: modelData.state === "done" ? "check"
                      : modelData.state === "locked" ? "lock" : ""
                number: String(modelData.number)
                filled: modelData.state === "done"
                current: modelData.state === "current"
                faint: modelData.state === "locked"
                TrilhaStepCard {
                    width: parent.width
                    hue: modelData.hue
                    enabled: modelData.state !== "locked"
                    glowing: modelData.state === "current"
                    kicker: "Etapa " + modelData.number
                    title: modelData.title
                    subtitle: modelData.subtitle
                    blurb: modelData.blurb
                    score: modelData.score
                    showBar: true
                    status: modelData.status
                    statusDone: modelData.state === "done"
                    actionText: modelData.action
                    onClicked: trail.openStage(modelData.id)
                }
            }
        }

        TrilhaPathStep {
            width: screen.width
            hue: 45
            marker: trail.examStep.state === "done" ? "check"
                  : trail.examStep.state === "current" ? "rosette" : "lock"
            filled: trail.examStep.state === "done"
            current: trail.examStep.state === "current"
            faint: trail.examStep.state === "locked"
            TrilhaStepCard {
                width: parent.width
                hue: 45
                glowing: trail.examStep.state === "current"
                kicker: "Prova final"
                title: "Prova no formato da Anatel"
                subtitle: "15 · 10 · 5 PPM"
                blurb: "Transmissão de uma frase e recepção auditiva em três cadências. Com 70% em cada parte, você recebe o certificado de conclusão."
                status: trail.examStep.status
                statusDone: trail.examStep.state === "done"
                actionText: trail.examStep.action
                onClicked: trail.openExam()
            }
        }

        TrilhaPathStep {
            width: screen.width
            hue: trail.bonusStep.hue
            marker: trail.bonusStep.state === "done" ? "check" : "sparkle"
            filled: trail.bonusStep.state === "done"
            TrilhaStepCard {
                width: parent.width
                hue: trail.bonusStep.hue
                kicker: "Bônus · aberta desde o início"
                title: trail.bonusStep.title
                subtitle: trail.bonusStep.subtitle
                blurb: trail.bonusStep.blurb
                score: trail.bonusStep.score
                showBar: true
                status: trail.bonusStep.status
                statusDone: trail.bonusStep.state === "done"
                actionText: trail.bonusStep.action
                onClicked: trail.openStage(trail.bonusStep.id)
            }
        }

        TrilhaPathStep {
            width: screen.width
            hue: 170
            marker: "sparkle"
            last: true
            TrilhaClosingCard {
                width: parent.width
                onOpen: (screenId) => trail.open(screenId)
            }
        }
    }
}
