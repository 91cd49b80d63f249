/*
 * Gives the title bar call an empty body where Q_OS_MACOS is not defined.
 */
#include "app/title_bar.h"

namespace tonikey::app {

#ifndef Q_OS_MACOS
void useOverlayTitleBar(QWindow &) {}
#endif

} // namespace tonikey::app
