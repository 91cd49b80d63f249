/*
 * Tells the service that this installation is in use, with its call sign, version and platform.
 * Start, the timer, a return to visibility and a changed call sign all lead to report(), which
 * checks the settings itself, so its callers need not.
 */
#include "services/usage_reporter.h"

#include <QJsonObject>
#include <utility>

namespace tonikey::services {

UsageReporter::UsageReporter(ServiceClient &client, InstallationId &installation,
                             state::SettingsStore &settings, QObject *parent)
    : QObject(parent), client_(client), installation_(installation), settings_(settings) {
    timer_.setInterval(intervalMs);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (visible_)
            report();
    });
}

void UsageReporter::start() {
    lastCall_ = settings_.value().myCall;
    unsubscribe_ = settings_.subscribe([this] {
        const QString call = settings_.value().myCall;
        // The listener runs for other settings too, so the call sign is compared. Switching
        // shareUsage on does not report by itself; the next timer tick or return to view does.
        if (call != lastCall_) {
            lastCall_ = call;
            report();
        }
    });
    report();
    timer_.start();
}

void UsageReporter::stop() {
    timer_.stop();
    unsubscribe_.reset();
}

void UsageReporter::setVisible(bool visible) {
    // Worked out before visible_ is overwritten, so repeated calls with true send nothing more.
    const bool becameVisible = visible && !visible_;
    visible_ = visible;
    if (becameVisible)
        report();
}

// True means the request was handed to the client, not that the service accepted it.
bool UsageReporter::report() {
    const auto &s = settings_.value();
    if (!client_.allowed() || !s.shareUsage || !s.onboarded)
        return false;
    QJsonObject body;
    body.insert(u"installId", installation_.value());
    body.insert(u"callsign", s.myCall.isEmpty() ? QJsonValue() : QJsonValue(s.myCall));
    body.insert(u"version", appVersion());
    body.insert(u"os", platformName());
    client_.post(QStringLiteral("/ping"), body, [this](const ServiceReply &reply) {
        if (reply.ok())
            installation_.keep();
    });
    return true;
}

} // namespace tonikey::services
