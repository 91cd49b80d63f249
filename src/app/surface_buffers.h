#pragma once

namespace tonikey::app {

// The windows get no depth and no stencil buffer, unless the user set QSG_NO_DEPTH_BUFFER or
// QSG_NO_STENCIL_BUFFER. Nothing the interface draws is opaque (every batch is blended, back to
// front), so the depth buffer decides nothing, and no clip needs a stencil (the tape cuts its
// pieces to its rounded box); together they take a window-sized buffer, 4 bytes a pixel, that
// a CPU rasteriser also clears on every frame. Call before the first window is made.
void leaveOutDepthAndStencil();

} // namespace tonikey::app
