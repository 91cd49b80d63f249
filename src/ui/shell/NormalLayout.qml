import QtQuick
import Tonikey

// The sidebar and the content region with the screen of the current Route.
Item {
    id: layout
    required property FrameModel frame
    property int density: 0

    readonly property int marginY: [30, 24, 18, 14][density]
    readonly property int marginX: [40, 34, 28, 24][density]

    Sidebar {
        id: sidebar
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        frame: layout.frame
        density: layout.density
    }

    Flickable {
        id: content
        objectName: "content"
        anchors.left: sidebar.right
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        clip: true
        contentWidth: width
        contentHeight: page.height + 2 * layout.marginY
        boundsBehavior: Flickable.StopAtBounds
        flickableDirection: Flickable.VerticalFlick

        Connections {
            target: AppSession
            function onScrollToTop() { content.contentY = 0 }
        }

        Item {
            id: page
            x: layout.marginX + Math.max(0, (content.width - 2 * layout.marginX - width) / 2)
            y: layout.marginY
            width: Math.min(1120, content.width - 2 * layout.marginX)
            height: screen.item ? (screen.item as Item).implicitHeight : 0

            // Built between frames, so the first frame (the sidebar and the page) shows at once and
            // the screen fades in when it is ready.
            Loader {
                id: screen
                width: parent.width
                asynchronous: true
                source: layout.frame.screenComponent
                onLoaded: appear.restart()
            }
            // Each screen fades in while rising 8 px.
            ParallelAnimation {
                id: appear
                NumberAnimation {
                    target: screen; property: "opacity"; from: 0; to: 1; duration: 450
                    easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.easing
                }
                NumberAnimation {
                    target: screen; property: "y"; from: 8; to: 0; duration: 450
                    easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.easing
                }
            }
        }
        WheelHandler {
            // Wheel steps like a page, not a flick.
            onWheel: (event) => {
                content.contentY = Math.max(0, Math.min(content.contentHeight - content.height,
                                                        content.contentY - event.angleDelta.y))
            }
        }
    }

    // Above the screens, at the bottom right; built only while it shows, as hidden it would still
    // lay out its texts for the first frame.
    Loader {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 24
        anchors.bottomMargin: 24
        z: 10
        active: UpdateState.noticeVisible
        source: "../update/UpdateNotice.qml"
    }
}
