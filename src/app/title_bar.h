#pragma once

class QWindow;

namespace tonikey::app {

// On macOS the page runs under a transparent title bar whose title text is hidden (the window
// buttons stay); the sidebar's top strip is the drag region. Elsewhere the standard decorated
// window is kept and this does nothing.
void useOverlayTitleBar(QWindow &window);

} // namespace tonikey::app
