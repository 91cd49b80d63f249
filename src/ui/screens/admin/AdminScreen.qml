import QtQuick
import Tonikey

// The administrator's dashboard: the lock screen until the service accepts the key, then the live
// statistics. Behaviour lives in AdminModel.
Item {
    id: screen
    readonly property alias model: vm
    readonly property bool narrow: Window.width > 0 && Window.width <= 1100

    implicitWidth: 1120
    implicitHeight: vm.state === AdminModel.Locked ? lock.implicitHeight : board.implicitHeight

    AdminModel {
        id: vm
    }

    AdminLock {
        id: lock
        width: Math.min(parent.width, 1120)
        anchors.horizontalCenter: parent.horizontalCenter
        visible: vm.state === AdminModel.Locked
        model: vm
    }

    AdminDashboard {
        id: board
        width: Math.min(parent.width, 1120)
        anchors.horizontalCenter: parent.horizontalCenter
        visible: vm.state !== AdminModel.Locked
        model: vm
        narrow: screen.narrow
    }
}
