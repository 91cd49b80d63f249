#include "app/runtime.h"

#include "app/graphics_warmup.h"
#include "app/qt_fit_window.h"
#include "app/render_loop.h"
#include "app/surface_buffers.h"
#include "app/texture_atlas.h"
#include "app/title_bar.h"
#include "host/file_commands.h"
#include "host/locations.h"
#include "ui/engine.h"
#include "ui/fonts.h"
#include "ui/shell/host_links.h"
#include "ui/shell/online_session.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

namespace tonikey::app {

namespace {

const QString windowFile = QStringLiteral("qrc:/qt/qml/Tonikey/Main.qml");
// What the window loads at once for a learner past the welcome.
const QString layoutFile = QStringLiteral("qrc:/qt/qml/Tonikey/shell/NormalLayout.qml");

// Starts loading a file (and every file it uses) on the engine's loader thread; the window's
// own load then finds it done or under way instead of waiting for all of it.
std::unique_ptr<QQmlComponent> preload(QQmlEngine &engine, const QString &file) {
    return std::make_unique<QQmlComponent>(&engine, QUrl(file), QQmlComponent::Asynchronous);
}

std::unique_ptr<QQmlApplicationEngine>
preparedEngine(std::vector<std::unique_ptr<QQmlComponent>> &preloads) {
    auto engine = std::make_unique<QQmlApplicationEngine>();
    ui::prepareEngine(*engine);
    preloads.push_back(preload(*engine, windowFile));
    return engine;
}

} // namespace

Runtime::Runtime(const QString &dataDir, audio::AudioClient *audio)
    : Runtime(openLearnerStorage(dataDir.isEmpty() ? QString() : host::storageFile(dataDir)),
              audio) {}

Runtime::Runtime(state::OpenedStorage storage, audio::AudioClient *audio)
    : engine_(preparedEngine(preloads_)), services_(std::move(storage), audio),
      keying_(&services_.audio(), &services_.timeline(), &services_.learner().settings()),
      session_(services_.learner(), &services_.paddles(), &services_.timeline()),
      online_({services_.learner().settings(), services_.learner().progress(), session_.examStore(),
               services_.storage(), sessionArea_},
              services::ServiceClient::defaultBaseUrl(), true) {
    // A closed update notice lasts for one run only.
    services_.storage().remove(QStringLiteral("cw.update.dismissed"));
    static const bool fontsRegistered = (ui::registerFonts(), ui::useTextFamilyByDefault(), true);
    (void)fontsRegistered;
    session_.setStorage(services_.persistentStorage());
    ui::HostLinks::provide([](const QString &url) { return host::openUrl(url).error; });
    ui::KeyingServices::provide(&keying_);
    ui::AppSession::provide(&session_);
    ui::OnlineSession::provide(&online_);
    QObject::connect(&services_, &AppServices::sessionReset, &session_, &ui::AppSession::reload);
    QObject::connect(&services_, &AppServices::sessionReset, &online_,
                     [this] { online_.ranking().cache().reload(); });
    if (services_.learner().settings().value().onboarded)
        preloads_.push_back(preload(*engine_, layoutFile));
}

Runtime::~Runtime() {
    // The views go before the services they read.
    const auto roots = engine_->rootObjects();
    for (QObject *root : roots)
        delete root;
    ui::OnlineSession::provide(nullptr);
    ui::AppSession::provide(nullptr);
    ui::KeyingServices::provide(nullptr);
    ui::HostLinks::provide({});
    // Made first, but gone before the services, as the views are.
    preloads_.clear();
    engine_.reset();
}

void Runtime::startOnlineServices() {
    if (window_) {
        QObject::connect(window_, &QWindow::visibleChanged, &online_,
                         [this](bool visible) { online_.setVisible(visible); });
        QObject::connect(window_, &QWindow::visibilityChanged, &online_,
                         [this](QWindow::Visibility v) {
                             online_.setVisible(v != QWindow::Hidden && v != QWindow::Minimized);
                         });
    }
    online_.start();
}

QString Runtime::storageWarning() const {
    const QString error = services_.storageError();
    return error.isEmpty() ? QString()
                           : QStringLiteral("%1; nothing will be kept after this run").arg(error);
}

QQuickWindow *Runtime::load(QString *error, GraphicsWarmUp *warmUp) {
    // The render loop, the atlas and the window's buffers are fixed when the first window is made.
    static const bool loopChosen =
        (chooseRenderer(warmUp), capTextureAtlas(), leaveOutDepthAndStencil(), true);
    (void)loopChosen;
    engine_->load(QUrl(windowFile));
    window_ = engine_->rootObjects().isEmpty()
                  ? nullptr
                  : qobject_cast<QQuickWindow *>(engine_->rootObjects().constFirst());
    if (!window_) {
        if (error)
            *error = QStringLiteral("the main window could not be created");
        return nullptr;
    }
    services_.installOn(window_);
    hoverTrim_ = std::make_unique<HoverTrim>(*window_);
    useOverlayTitleBar(*window_);
    // The window's content is clipped to the window, where it is cut off anyway: the scene graph
    // then draws every batch with a scissor, and a material needs one pipeline (one GL program
    // and its compiled variants) instead of one for the scroll areas' content and one for the rest.
    window_->contentItem()->setClip(true);
    // What keying changes is drawn by a frame started at once. The platform holds a requested
    // frame back a few milliseconds to gather more changes; under a CPU rasteriser that wait
    // comes on top of a frame that already takes longer than a display refresh.
    keyedFrames_ = services_.audio().onKeyer(
        [window = QPointer<QQuickWindow>(window_)](const audio::KeyerEvent &event) {
            using Kind = audio::KeyerEvent::Kind;
            if (!window || event.kind == Kind::KeyDown || event.kind == Kind::KeyUp)
                return;
            window->update();
            QCoreApplication::postEvent(window, new QEvent(QEvent::UpdateRequest));
        });
    return window_;
}

std::optional<QString> Runtime::show() {
    if (!window_)
        return QStringLiteral("could not size the window: no window");
    QtFitWindow fit(*window_);
    return fitAndShow(fit);
}

} // namespace tonikey::app
