pragma ComponentBehavior: Bound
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
                id: stageStep
                required property trailStep row
                width: screen.width
                hue: row.hue
                marker: row.state === TrailStepState.Done ? "check"
                      : row.state === TrailStepState.Locked ? "lock" : ""
                number: String(row.number)
                filled: row.state === TrailStepState.Done
                current: row.state === TrailStepState.Current
                faint: row.state === TrailStepState.Locked
                TrilhaStepCard {
                    width: parent.width
                    hue: stageStep.row.hue
                    enabled: stageStep.row.state !== TrailStepState.Locked
                    glowing: stageStep.row.state === TrailStepState.Current
                    kicker: "Etapa " + stageStep.row.number
                    title: stageStep.row.title
                    subtitle: stageStep.row.subtitle
                    blurb: stageStep.row.blurb
                    score: stageStep.row.score
                    showBar: true
                    status: stageStep.row.status
                    statusDone: stageStep.row.state === TrailStepState.Done
                    actionText: stageStep.row.action
                    onClicked: trail.openStage(stageStep.row.id)
                }
            }
        }

        TrilhaPathStep {
            width: screen.width
            hue: 45
            marker: trail.examStep.state === TrailStepState.Done ? "check"
                  : trail.examStep.state === TrailStepState.Current ? "rosette" : "lock"
            filled: trail.examStep.state === TrailStepState.Done
            current: trail.examStep.state === TrailStepState.Current
            faint: trail.examStep.state === TrailStepState.Locked
            TrilhaStepCard {
                width: parent.width
                hue: 45
                glowing: trail.examStep.state === TrailStepState.Current
                kicker: "Prova final"
                title: "Prova no formato da Anatel"
                subtitle: "15 · 10 · 5 PPM"
                blurb: "Transmissão de uma frase e recepção auditiva em três cadências. Com 70% em cada parte, você recebe o certificado de conclusão."
                status: trail.examStep.status
                statusDone: trail.examStep.state === TrailStepState.Done
                actionText: trail.examStep.action
                onClicked: trail.openExam()
            }
        }

        TrilhaPathStep {
            width: screen.width
            hue: trail.bonusStep.hue
            marker: trail.bonusStep.state === TrailStepState.Done ? "check" : "sparkle"
            filled: trail.bonusStep.state === TrailStepState.Done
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
                statusDone: trail.bonusStep.state === TrailStepState.Done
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
