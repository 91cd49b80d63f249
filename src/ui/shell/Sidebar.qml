pragma ComponentBehavior: Bound
import QtQuick
import Tonikey

// The fixed column on the left: brand, every navigation entry, and at the foot the paddle lamps
// and the credits.
Rectangle {
    id: sidebar
    required property FrameModel frame
    property int density: 0

    width: 248
    color: Theme.sidebar
    Accessible.role: Accessible.Pane
    Accessible.name: "Seções"

    Rectangle {
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: Theme.line
    }

    BrandBlock {
        id: brand
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        topPadding: [40, 36, 32, 30][sidebar.density]
        bottomPadding: [18, 14, 10, 8][sidebar.density]
        caption: sidebar.frame.brandCaption
    }

    Flickable {
        id: list
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: brand.bottom
        anchors.bottom: foot.top
        anchors.bottomMargin: 8
        clip: true
        contentHeight: entries.height
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: entries
            width: list.width
            Repeater {
                model: sidebar.frame.entries
                delegate: NavItem {
                    required property navEntry row
                    required property int index
                    width: entries.width
                    entry: row
                    density: sidebar.density
                    onActivated: sidebar.frame.activate(index)
                }
            }
        }
    }

    // Entries below the fold fade out under a chevron, so that a short window shows there is more.
    Item {
        id: moreBelow
        readonly property bool shown: list.contentHeight - list.contentY - list.height > 1
        anchors.left: list.left
        anchors.right: list.right
        anchors.bottom: list.bottom
        height: 36
        visible: shown
        Accessible.ignored: true

        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0.0; color: "transparent" }
                GradientStop { position: 1.0; color: Theme.sidebarSolid }
            }
        }
        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 2
            width: 14
            height: 14
            name: "chevron"
            rotation: 90
            color: Theme.muted
        }
        TapHandler {
            onTapped: list.contentY = list.contentHeight - list.height
        }
    }

    Column {
        id: foot
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 14
        anchors.bottomMargin: [16, 12, 10, 8][sidebar.density]
        spacing: [12, 10, 8, 6][sidebar.density]
        PaddleStatus {
            width: parent.width
            compact: sidebar.density >= 2
        }
        CreditsFooter {
            anchors.horizontalCenter: parent.horizontalCenter
            updateVersion: UpdateState.status === UpdateState.Available ? UpdateState.version : ""
        }
    }
}
