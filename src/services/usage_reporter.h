#pragma once

// Usage reports: one at start, one a minute while the window is visible, one when it becomes
// visible and one when the callsign changes; only after the welcome flow and while the learner
// shares usage. Nothing is queued: a report that fails is simply not repeated.

#include "base/listener_list.h"
#include "services/service_client.h"
#include "state/settings.h"

#include <QObject>
#include <QTimer>

namespace tonikey::services {

class UsageReporter : public QObject {
    Q_OBJECT

public:
    static constexpr int intervalMs = 60'000;

    UsageReporter(ServiceClient &client, InstallationId &installation,
                  state::SettingsStore &settings, QObject *parent = nullptr);
    ~UsageReporter() override { stop(); }

    void start();
    void stop();
    // The window's visibility, from QWindow.
    void setVisible(bool visible);
    // Sends one report when allowed; answers whether it was sent.
    bool report();

private:
    ServiceClient &client_;
    InstallationId &installation_;
    state::SettingsStore &settings_;
    QTimer timer_;
    bool visible_ = true;
    QString lastCall_;
    base::Subscription unsubscribe_;
};

} // namespace tonikey::services
