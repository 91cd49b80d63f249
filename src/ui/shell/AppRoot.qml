import QtQuick
import Tonikey

// The whole interface inside the window: the onboarding flow until the learner is set up, then
// the sidebar beside the content region. Main.qml holds only this item (over the page background).
Item {
    id: root
    anchors.fill: parent

    // Heights at which the sidebar and the margins tighten, one step each.
    readonly property int density: height <= 700 ? 3 : height <= 780 ? 2 : height <= 900 ? 1 : 0

    Component.onCompleted: UpdateState.startScheduling()

    EnterKeyRule {
        window: root.Window.window
    }

    // A full reset rebuilds every view as on a first start.
    Loader {
        id: session
        anchors.fill: parent
        // Behind the survey nothing takes a click, the focus or Enter.
        enabled: !survey.model.open
        sourceComponent: frameComponent
        Connections {
            target: AppSession
            function onRebuilt() {
                session.active = false
                session.active = true
            }
        }
    }

    Component {
        id: frameComponent
        Item {
            FrameModel {
                id: frameModel
            }
            // By file, not inline: the branch that is not shown is then not even compiled.
            // Built between frames behind the first one, then faded in.
            Loader {
                id: onboarding
                anchors.fill: parent
                active: !frameModel.onboarded
                asynchronous: true
                source: "../screens/onboarding/OnboardingScreen.qml"
                onLoaded: welcome.restart()
                NumberAnimation {
                    id: welcome
                    target: onboarding.item
                    property: "opacity"
                    from: 0
                    to: 1
                    duration: Theme.normal
                }
            }
            CreditsFooter {
                visible: !frameModel.onboarded
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 18
            }
            Loader {
                id: normal
                anchors.fill: parent
                active: frameModel.onboarded
                Component.onCompleted: setSource("NormalLayout.qml", { frame: frameModel })
                // Inside a loaded component: the linter follows this file's ids only into bound
                // components, which this Qt's Loader cannot build.
                Binding {
                    target: normal.item
                    when: normal.item !== null
                    property: "density"
                    value: root.density // qmllint disable unqualified
                }
            }
        }
    }

    // Above every page and what pages put on the window (the course dock), at the top, below the
    // strip that moves the window, where it hides headings rather than fields and buttons: the
    // notice that the learner's changes are not being kept.
    StorageNoticeModel {
        id: storageNotice
    }
    // Built only while shown: hidden, as nearly always, it would still lay out its texts and have
    // their glyphs prepared for the first frame.
    Loader {
        objectName: "storageBanner"
        parent: root.Window.window ? root.Window.window.contentItem : root
        anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
        anchors.top: parent ? parent.top : undefined
        anchors.topMargin: 36
        width: Math.min(860, parent ? parent.width - 48 : 860)
        z: 900
        active: storageNotice.shown
        Component.onCompleted: setSource("StorageBanner.qml", { notice: storageNotice })
    }

    // The monthly survey holds the whole window while it asks, below the storage notice.
    SurveyCard {
        id: survey
        objectName: "surveyCard"
        parent: root.Window.window ? root.Window.window.contentItem : root
        anchors.fill: parent
        z: 800
    }

    // The title bar lies over the page: this strip moves the window, above everything.
    WindowDragArea {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 30
        z: 1000
    }
}
