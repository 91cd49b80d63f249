#pragma once

#include <QByteArray>

namespace tonikey::app {

class GraphicsWarmUp;

// Whether an OpenGL renderer string names a rasteriser that draws on the CPU (Mesa's llvmpipe
// and softpipe, the old swrast, Windows' and Apple's fallbacks).
bool isSoftwareRenderer(const QByteArray &glRenderer);

// Whether the renderer is left to the application: nobody asked Qt Quick for one with
// QT_QUICK_BACKEND or QSG_RHI_BACKEND.
bool rendererLeftToApp();
// Whether Qt Quick's software renderer was asked for, in code or with QT_QUICK_BACKEND.
bool softwareRendererAsked();

// Chooses how the windows draw. Call after the QGuiApplication is made and before the first
// window. Where OpenGL would rasterise on the CPU (Mesa's llvmpipe: no GPU, a virtual machine,
// Xvfb), the windows take Qt Quick's software renderer instead, unless the user chose a renderer:
// it repaints only what changed, with the painter, where an emulated GPU redraws the whole window
// through shaders compiled for it, and keeps no compiler, shader variants or vertex buffers in
// memory. When the user chose OpenGL and it draws on the CPU, the windows get the basic render
// loop, unless the user chose a loop with QSG_RENDER_LOOP: there the threaded loop holds the
// interface thread in every frame's synchronisation while the frame before is still being
// rasterised, so a change takes about a frame longer to show.
// `warmUp`, when given, tells what the renderer is; otherwise the display is asked whether it
// offers direct rendering and, where that does not tell, a context is made to ask the driver.
// Returns the OpenGL renderer asked, or empty when none was.
QByteArray chooseRenderer(GraphicsWarmUp *warmUp = nullptr);

} // namespace tonikey::app
