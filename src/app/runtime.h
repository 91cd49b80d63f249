#pragma once

#include "app/app_services.h"
#include "app/hover_trim.h"
#include "services/online_services.h"
#include "ui/keyed/keying_services.h"
#include "ui/shell/app_session.h"

#include <QQmlApplicationEngine>
#include <QString>
#include <memory>
#include <vector>

class QQmlComponent;

class QQuickWindow;

namespace tonikey::app {

// One run of the interface over a data folder: the services, what the views are given, the QML
// engine and the window. main() makes one; so do the tests that drive the real window.
class GraphicsWarmUp;

class Runtime {
public:
    // An empty `dataDir` keeps nothing after the run; without `audio`, the default device is used.
    explicit Runtime(const QString &dataDir, audio::AudioClient *audio = nullptr);
    // Over a storage the caller has opened (tools and tests hand in one filled with a profile).
    explicit Runtime(state::OpenedStorage storage, audio::AudioClient *audio = nullptr);
    ~Runtime();

    // Loads the window, hidden; null (and `error` set) when it cannot be created. `warmUp`, when
    // given, tells what the render loop is chosen for.
    QQuickWindow *load(QString *error = nullptr, GraphicsWarmUp *warmUp = nullptr);
    // Fits the window to its screen, shows and focuses it; the fitting's failure line, if any.
    std::optional<QString> show();

    AppServices &services() { return services_; }
    const AppServices &services() const { return services_; }
    ui::AppSession &session() { return session_; }
    services::OnlineServices &online() { return online_; }
    // Usage reports, ranking synchronisation and the survey; main() starts them once the window
    // shows (tools and tests that only look at screens do not).
    void startOnlineServices();
    QQuickWindow *window() const { return window_; }
    QQmlEngine &engine() { return *engine_; }
    // Why nothing will be kept after this run, or empty.
    QString storageWarning() const;

private:
    // Made first: the window's files load on the engine's own thread while the services are made.
    std::vector<std::unique_ptr<QQmlComponent>> preloads_;
    std::unique_ptr<QQmlApplicationEngine> engine_;
    AppServices services_;
    ui::KeyingServices keying_;
    ui::AppSession session_;
    state::MemoryStorage sessionArea_; // what lasts one run only: the administrator key
    services::OnlineServices online_;
    QQuickWindow *window_ = nullptr;
    base::Subscription keyedFrames_;
    std::unique_ptr<HoverTrim> hoverTrim_;
};

} // namespace tonikey::app
