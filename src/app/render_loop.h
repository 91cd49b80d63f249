#pragma once

#include <QByteArray>

namespace tonikey::app {

class GraphicsWarmUp;

// Whether an OpenGL renderer string names a rasteriser that draws on the CPU (Mesa's llvmpipe
// and softpipe, the old swrast, Windows' and Apple's fallbacks).
bool isSoftwareRenderer(const QByteArray &glRenderer);

// Gives the windows the basic render loop when OpenGL draws on the CPU, unless the user chose a
// loop with QSG_RENDER_LOOP. There the threaded loop holds the interface thread in every frame's
// synchronisation while the frame before is still being rasterised, so a change takes about a
// frame longer to show. Call after the QGuiApplication is made and before the first window.
// `warmUp`, when given, tells what the renderer is; otherwise a context is made to ask it.
// Returns the renderer asked, or empty when none was.
QByteArray chooseRenderLoop(GraphicsWarmUp *warmUp = nullptr);

} // namespace tonikey::app
