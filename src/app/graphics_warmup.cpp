#include "app/graphics_warmup.h"

#include <QGuiApplication>
#include <thread>

#if defined(__linux__)
#include <dlfcn.h>
#endif

namespace tonikey::app {

struct GraphicsWarmUp::Work {
    std::thread thread;
    void *x11 = nullptr;
    void *display = nullptr;
    int (*closeDisplay)(void *) = nullptr;
};

GraphicsWarmUp::GraphicsWarmUp() {
#if defined(__linux__)
    if (QGuiApplication::platformName() != QLatin1StringView("xcb"))
        return;
    work_ = std::make_unique<Work>();
    work_->thread = std::thread([work = work_.get()] {
        // A connection of its own: Xlib is thread-safe by default since 1.8, and nothing here
        // touches the GUI's connection.
        work->x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        void *glx = dlopen("libGLX.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!work->x11 || !glx)
            return;
        auto openDisplay =
            reinterpret_cast<void *(*)(const char *)>(dlsym(work->x11, "XOpenDisplay"));
        work->closeDisplay = reinterpret_cast<int (*)(void *)>(dlsym(work->x11, "XCloseDisplay"));
        auto queryExtensions =
            reinterpret_cast<const char *(*)(void *, int)>(dlsym(glx, "glXQueryExtensionsString"));
        auto defaultScreen = reinterpret_cast<int (*)(void *)>(dlsym(work->x11, "XDefaultScreen"));
        if (!openDisplay || !work->closeDisplay || !queryExtensions || !defaultScreen)
            return;
        work->display = openDisplay(nullptr);
        if (!work->display)
            return;
        // The first question the screen's GLX vendor answers opens its driver.
        queryExtensions(work->display, defaultScreen(work->display));
    });
#endif
}

GraphicsWarmUp::~GraphicsWarmUp() {
    if (!work_)
        return;
    if (work_->thread.joinable())
        work_->thread.join();
    if (work_->display)
        work_->closeDisplay(work_->display);
}

} // namespace tonikey::app
