import QtQuick
import Tonikey

// The welcome flow over the Morse rain: a card with the step indicator and the current step.
Item {
    id: screen
    // Low windows get a tighter card, so both steps fit above the footer.
    readonly property bool compact: height <= 780

    OnboardingModel {
        id: flow
    }

    MorseRain {
        anchors.fill: parent
        running: screen.Window.active
        Accessible.ignored: true
    }

    Flickable {
        anchors.fill: parent
        contentHeight: Math.max(height, card.y + card.height + 60)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Panel {
            id: card
            width: Math.min(680, screen.width - 48)
            height: body.implicitHeight + (screen.compact ? 40 : 72)
            x: (screen.width - width) / 2
            y: Math.max(screen.compact ? 34 : 50, (screen.height - height) / 2 - 20)
            color: Theme.onboardingVeil
            border.color: Theme.line2

            Column {
                id: body
                x: screen.compact ? 30 : 40
                y: screen.compact ? 20 : 36
                width: card.width - 2 * x
                spacing: screen.compact ? 14 : 26

                Row {
                    spacing: 6
                    Repeater {
                        model: 2
                        // Delegates reach this file's ids; the linter follows them only into bound
                        // components, which this file's Loader cannot build.
                        delegate: RoundedBox {
                            required property int index
                            width: 38
                            height: 4
                            radius: 2
                            color: flow.step === index + 1 ? Theme.amber // qmllint disable unqualified
                                 : flow.step > index + 1 ? Theme.tint(Theme.amber, 0.4) // qmllint disable unqualified
                                 : Theme.line2
                        }
                    }
                }

                Loader {
                    id: stepLoader
                    width: parent.width
                    sourceComponent: flow.step === 1 ? identity : paddleTest
                    onLoaded: appear.restart()
                    NumberAnimation {
                        id: appear
                        target: stepLoader.item
                        property: "opacity"
                        from: 0
                        to: 1
                        duration: 350
                    }
                }
            }
        }
    }

    // qmllint disable unqualified
    // A loaded component reaches this file's ids; the linter follows ids into a component
    // only when it is bound, and this Qt's Loader cannot build bound components.
    Component {
        id: identity
        OnboardingIdentityStep {
            model: flow
            compact: screen.compact
        }
    }
    Component {
        id: paddleTest
        OnboardingPaddleTestStep {
            model: flow
            compact: screen.compact
        }
    }
    // qmllint enable unqualified
}
