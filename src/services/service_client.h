#pragma once

// The one way to the online service: JSON bodies over HTTP to the base address, answers handed to
// a callback on the GUI thread. No retries and no time-out of its own, as every caller decides
// what a failure means.

#include "state/key_value_storage.h"

#include <QByteArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <functional>

namespace tonikey::services {

struct ServiceReply {
    int status = 0; // HTTP status; 0 when no answer arrived
    QByteArray body;
    bool ok() const { return status >= 200 && status < 300; }
};

class ServiceClient : public QObject {
    Q_OBJECT

public:
    using Callback = std::function<void(const ServiceReply &)>;

    // `baseUrl` ends in "/api"; `allowed` is false where the app may not talk to the service
    // (not the installed application), and then nothing is ever sent.
    explicit ServiceClient(QString baseUrl, bool allowed = true, QObject *parent = nullptr);

    // The build setting, or TONIKEY_SERVICE_URL from the environment when set.
    static QString defaultBaseUrl();

    bool allowed() const { return allowed_; }
    const QString &baseUrl() const { return baseUrl_; }

    void post(const QString &path, const QByteArray &json, Callback done = {},
              const QByteArray &authorization = {});
    void post(const QString &path, const QJsonObject &body, Callback done = {},
              const QByteArray &authorization = {});
    void get(const QString &pathAndQuery, Callback done = {});

    // Requests sent and answered so far (tests wait on these).
    int sent() const { return sent_; }

signals:
    void answered(const QString &path, int status);

private:
    void watch(class QNetworkReply *reply, const QString &path, Callback done);

    QString baseUrl_;
    bool allowed_;
    QNetworkAccessManager network_;
    int sent_ = 0;
};

// The installation identifier under cw.install.id. One that is not stored yet is made for the
// run and stored only once the service has accepted a request carrying it: until then nothing
// was shared under it, and starting the app leaves the learner's file as it was.
class InstallationId {
public:
    explicit InstallationId(state::KeyValueStorage &storage) : storage_(storage) {}

    // The stored identifier, or the one made for this run while none is stored.
    QString value();
    // A request carrying value() was answered 2xx: store it unless one is stored (or the file
    // cannot be read, when one may be there that this run cannot see).
    void keep();

private:
    enum class Stored { Yes, No, Unknown };
    Stored readStored();

    state::KeyValueStorage &storage_;
    QString stored_; // once read from (or written to) the storage
    QString made_;   // for this run, while none is stored
};

// "macos", "windows", "linux" or "other", for the system the app was built for.
QString platformName();
// The application version the service is told.
QString appVersion();

} // namespace tonikey::services
