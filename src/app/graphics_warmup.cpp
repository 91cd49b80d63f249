#include "app/graphics_warmup.h"

#include "app/render_loop.h"

#include <QGuiApplication>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <thread>

#if defined(TONIKEY_HAS_XCB)
#include <dlfcn.h>
#include <qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

namespace tonikey::app {

struct GraphicsWarmUp::Work {
    std::thread thread;
    bool noDirectRendering = false;
    std::optional<QByteArray> renderer;
};

namespace {

#if defined(TONIKEY_HAS_XCB)
// Whether the server offers none of the extensions through which Mesa reaches a GPU. NVIDIA's
// own GLX is not Mesa, so its server is never taken for one without.
bool withoutDirectRendering(xcb_connection_t *connection) {
    const char *const names[] = {"DRI3", "DRI2", "NV-GLX"};
    xcb_query_extension_cookie_t cookies[std::size(names)];
    for (std::size_t i = 0; i < std::size(names); ++i)
        cookies[i] = xcb_query_extension(connection, uint16_t(qstrlen(names[i])), names[i]);
    bool present = false;
    bool answered = true;
    for (const auto cookie : cookies) {
        xcb_query_extension_reply_t *reply = xcb_query_extension_reply(connection, cookie, nullptr);
        answered = answered && reply;
        present = present || (reply && reply->present);
        free(reply);
    }
    return answered && !present;
}

// The QML modules the first window imports that come as plugins (a library opened when the
// import is met). The engine's loader thread would open them while the driver is being loaded,
// and wait the whole load for the dynamic loader's lock; opened here first, they are found open.
void preloadWindowPlugins() {
    const QString imports = QLibraryInfo::path(QLibraryInfo::QmlImportsPath);
    for (const char *plugin : {"/QtQml/WorkerScript/libworkerscriptplugin.so",
                               "/QtQuick/Templates/libqtquicktemplates2plugin.so"}) {
        QPluginLoader loader(imports + QLatin1StringView(plugin));
        loader.load(); // not there (Qt laid out otherwise): the engine finds its own
    }
}
#endif

} // namespace

std::optional<bool> displayWithoutDirectRendering() {
#if defined(TONIKEY_HAS_XCB)
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 && x11->connection())
        return withoutDirectRendering(x11->connection());
#endif
    return std::nullopt;
}

GraphicsWarmUp::GraphicsWarmUp() {
#if defined(TONIKEY_HAS_XCB)
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->display() || !x11->connection())
        return;
    const bool noDirectRendering = withoutDirectRendering(x11->connection());
    // There the windows will draw with Qt Quick's software renderer: no driver to load.
    if (softwareRendererAsked() || (noDirectRendering && rendererLeftToApp())) {
        work_ = std::make_unique<Work>();
        work_->noDirectRendering = true;
        work_->thread = std::thread(preloadWindowPlugins);
        return;
    }
    // Looked up here, before the thread starts: the driver it loads holds the dynamic loader's
    // lock for tens of milliseconds, and a lookup would wait for it.
    void *xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    void *glx = dlopen("libGLX.so.0", RTLD_NOW | RTLD_LOCAL);
    auto defaultScreen =
        xlib ? reinterpret_cast<int (*)(void *)>(dlsym(xlib, "XDefaultScreen")) : nullptr;
    auto queryExtensions =
        glx ? reinterpret_cast<const char *(*)(void *, int)>(dlsym(glx, "glXQueryExtensionsString"))
            : nullptr;
    auto procAddress =
        glx ? reinterpret_cast<void *(*)(const unsigned char *)>(dlsym(glx, "glXGetProcAddressARB"))
            : nullptr;
    if (!defaultScreen || !queryExtensions || !procAddress)
        return;
    auto queryRenderer = reinterpret_cast<const char *(*)(void *, int, int, int)>(
        procAddress(reinterpret_cast<const unsigned char *>("glXQueryRendererStringMESA")));
    work_ = std::make_unique<Work>();
    work_->noDirectRendering = noDirectRendering;
    void *display = x11->display();
    const int screen = defaultScreen(display);
    work_->thread =
        std::thread([work = work_.get(), display, screen, queryExtensions, queryRenderer] {
            preloadWindowPlugins();
            // The first question the screen's GLX vendor answers opens its driver and sets up its
            // screen on this display. Xlib is thread-safe by default since 1.8.
            const QByteArray extensions = queryExtensions(display, screen);
            if (!queryRenderer || !extensions.split(' ').contains("GLX_MESA_query_renderer"))
                return;
            constexpr int deviceName = 0x8184; // GLX_RENDERER_DEVICE_ID_MESA
            if (const char *name = queryRenderer(display, screen, 0, deviceName))
                work->renderer = QByteArray(name);
        });
#endif
}

GraphicsWarmUp::~GraphicsWarmUp() {
    finish();
}

void GraphicsWarmUp::finish() {
    if (work_ && work_->thread.joinable())
        work_->thread.join();
}

std::optional<bool> GraphicsWarmUp::drawsOnCpu() {
    if (!work_)
        return std::nullopt;
    if (work_->noDirectRendering)
        return true;
    const auto name = renderer();
    if (!name)
        return std::nullopt;
    return isSoftwareRenderer(*name);
}

std::optional<QByteArray> GraphicsWarmUp::renderer() {
    finish();
    return work_ ? work_->renderer : std::nullopt;
}

} // namespace tonikey::app
