import QtQuick
import Tonikey

// The small amber ring at the end of a navigation entry.
RingArc {
    implicitWidth: 20
    implicitHeight: 20
    // radius 7 inside 20 px with a 2.5 px stroke
    margin: 1.75
    stroke: 2.5
    hue: -1
    glowing: false
    color: Theme.amber
    trackColor: Theme.tint(Theme.white, 0.1)
}
