#include "app/title_bar.h"

#import <AppKit/AppKit.h>
#include <QWindow>

namespace tonikey::app {

void useOverlayTitleBar(QWindow &window) {
    NSView *view = reinterpret_cast<NSView *>(window.winId());
    NSWindow *nsWindow = view.window;
    if (!nsWindow)
        return;
    nsWindow.titlebarAppearsTransparent = YES;
    nsWindow.titleVisibility = NSWindowTitleHidden;
    nsWindow.styleMask |= NSWindowStyleMaskFullSizeContentView;
}

} // namespace tonikey::app
