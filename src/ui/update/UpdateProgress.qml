import QtQuick
import Tonikey

// The download bar and its caption, while an update downloads or installs.
Column {
    spacing: 6

    RoundedBox {
        width: parent.width
        height: 6
        radius: 3
        color: Theme.line2
        Accessible.role: Accessible.ProgressBar
        Accessible.name: UpdateState.progressKnown ? UpdateState.progressCaption : "Indeterminado"
        RoundedBox {
            width: parent.width * UpdateState.barFraction
            height: parent.height
            radius: 3
            color: Theme.amber
            Behavior on width {
                NumberAnimation { duration: Theme.fast }
            }
        }
    }
    ThemedText {
        text: UpdateState.progressCaption
        color: Theme.muted
        font.pixelSize: Theme.smallSize
    }
}
