#pragma once

#include <memory>

namespace tonikey::app {

// Loads the OpenGL driver on a thread of its own while the rest of the start-up runs. Opening a
// driver (mapping and relocating it and the compiler it brings) is the longest single step
// before the first frame, and the window would otherwise do it on the GUI thread when it is
// created. On X11 only; elsewhere it does nothing. Dropped once the window has drawn: the driver
// then stays loaded through the window's own use of it.
class GraphicsWarmUp {
public:
    // Starts at once when the GUI runs on X11.
    GraphicsWarmUp();
    ~GraphicsWarmUp();
    GraphicsWarmUp(const GraphicsWarmUp &) = delete;
    GraphicsWarmUp &operator=(const GraphicsWarmUp &) = delete;

private:
    struct Work;
    std::unique_ptr<Work> work_;
};

} // namespace tonikey::app
