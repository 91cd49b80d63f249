import QtQuick
import Tonikey

// The surface of cards, tiles and docks.
RoundedBox {
    color: Theme.panel
    radius: Theme.radius
    border.color: Theme.line
    border.width: 1
}
