#pragma once

#include <QByteArray>
#include <memory>
#include <optional>

namespace tonikey::app {

// Loads the OpenGL driver on a thread of its own while the rest of the start-up runs. Opening a
// driver (mapping and relocating it and the compiler it brings) is the longest single step
// before the first frame, and the window would otherwise do it on the GUI thread when it is
// created. On X11 only, over the GUI's own display connection, so that the window finds the
// driver's screen set up; elsewhere it does nothing. The QML plugins the window imports are
// opened first: the driver holds the dynamic loader's lock while it loads. Where the windows will
// not draw through OpenGL (no direct rendering, the renderer left to the application) only the
// plugins are opened.
// Whether the X server the GUI runs on offers none of the ways Mesa reaches a GPU (no DRI3, no
// DRI2: Xvfb, VNC servers), where OpenGL can only draw in software. Asked without loading a
// driver; empty when the GUI is not on X11.
std::optional<bool> displayWithoutDirectRendering();

class GraphicsWarmUp {
public:
    // Starts at once when the GUI runs on X11.
    GraphicsWarmUp();
    ~GraphicsWarmUp();
    GraphicsWarmUp(const GraphicsWarmUp &) = delete;
    GraphicsWarmUp &operator=(const GraphicsWarmUp &) = delete;

    // Whether OpenGL will rasterise on the CPU. Known at once when the X server offers no direct
    // rendering (no DRI3, no DRI2: Xvfb, VNC servers), where Mesa can only draw in software;
    // otherwise the driver is asked, without making a context, once it is loaded. Empty when it
    // cannot tell: not on X11, or a driver that does not answer the question (only Mesa's do).
    std::optional<bool> drawsOnCpu();
    // The renderer the driver names (as GL_RENDERER would), asked without making a context;
    // waits for the driver to be loaded. Empty where the driver does not answer.
    std::optional<QByteArray> renderer();
    // Waits until the driver is loaded. Call before the first window is shown: OpenGL must not be
    // set up on the display connection from two threads at once.
    void finish();

private:
    struct Work;
    std::unique_ptr<Work> work_;
};

} // namespace tonikey::app
