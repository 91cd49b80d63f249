import QtQuick
import Tonikey

// The stage screen: the personal stages have a runner of their own. Opening another stage builds
// the runner anew, even though the screen stays the same.
Item {
    id: screen
    implicitHeight: runnerLoader.item ? (runnerLoader.item as Item).implicitHeight : 0

    readonly property bool personal: AppSession.stageId === "indicativo" || AppSession.stageId === "nome"

    Loader {
        id: runnerLoader
        width: parent.width
        sourceComponent: screen.personal ? personalRunner : stageRunner
    }
    Component {
        id: stageRunner
        EtapaStageRunner {}
    }
    Component {
        id: personalRunner
        EtapaPersonalRunner {}
    }
    Connections {
        target: AppSession
        function onRouteChanged() {
            runnerLoader.active = false;
            runnerLoader.active = AppSession.screen === "etapa";
        }
    }
}
