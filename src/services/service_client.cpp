/*
 * Carries requests to the service and hands each answer back as a status and a body, and looks
 * after the installation identifier. post() and get() pass their reply object to watch(), which
 * runs the callback and then emits answered(). The identifier takes two steps: value() supplies it
 * for a request, and keep() writes it to storage once a caller has seen that request succeed.
 */
#include "services/service_client.h"

#include <QJsonDocument>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUuid>
#include <tonikey/buildconfig.h>

namespace tonikey::services {

ServiceClient::ServiceClient(QString baseUrl, bool allowed, QObject *parent)
    : QObject(parent), baseUrl_(std::move(baseUrl)), allowed_(allowed) {
    // Paths begin with a slash, so one left at the end of the base address would be doubled.
    while (baseUrl_.endsWith(u'/'))
        baseUrl_.chop(1);
}

QString ServiceClient::defaultBaseUrl() {
    // A variable that is set but empty counts as unset.
    const QByteArray env = qgetenv("TONIKEY_SERVICE_URL");
    return env.isEmpty() ? QString::fromUtf8(build::serviceUrl) : QString::fromUtf8(env);
}

void ServiceClient::post(const QString &path, const QJsonObject &body, Callback done,
                         const QByteArray &authorization) {
    post(path, QJsonDocument(body).toJson(QJsonDocument::Compact), std::move(done), authorization);
}

void ServiceClient::post(const QString &path, const QByteArray &json, Callback done,
                         const QByteArray &authorization) {
    // The callback runs before post() returns and sees status 0, the same as for a request that
    // got no answer. Neither sent_ nor answered() is touched.
    if (!allowed_) {
        if (done)
            done({});
        return;
    }
    QNetworkRequest request(QUrl(baseUrl_ + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    // Manual on both attributes means that cookies are neither added to this request nor saved
    // from its answer.
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    if (!authorization.isEmpty())
        request.setRawHeader("Authorization", authorization);
    ++sent_;
    watch(network_.post(request, json), path, std::move(done));
}

void ServiceClient::get(const QString &pathAndQuery, Callback done) {
    QNetworkRequest request(QUrl(baseUrl_ + pathAndQuery));
    ++sent_;
    watch(network_.get(request), pathAndQuery, std::move(done));
}

void ServiceClient::watch(QNetworkReply *reply, const QString &path, Callback done) {
    connect(reply, &QNetworkReply::finished, this, [this, reply, path, done = std::move(done)] {
        // The reply is still emitting its signal here, so it may not be deleted directly. Deferred
        // deletion also leaves the body readable below.
        reply->deleteLater();
        ServiceReply answer;
        // Without an HTTP answer the attribute is an invalid QVariant, which converts to 0.
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.body = reply->readAll();
        if (done)
            done(answer);
        // Emitted after the callback, so whoever waits for this signal finds the callback's work
        // done.
        emit answered(path, answer.status);
    });
}

// Yes is remembered through stored_; the other results are not, so the storage is read again at
// each call until an identifier is found. Unknown is kept apart from No so that keep() does not
// overwrite an identifier that merely could not be read.
InstallationId::Stored InstallationId::readStored() {
    if (!stored_.isEmpty())
        return Stored::Yes;
    QByteArray text;
    switch (storage_.read(QString(state::installIdKey), text)) {
    case state::KeyValueStorage::ReadStatus::Found: {
        const QString id = QString::fromUtf8(text).trimmed();
        if (QUuid::fromString(id).isNull())
            return Stored::No; // not an identifier: replaced like a missing one
        stored_ = id;
        return Stored::Yes;
    }
    case state::KeyValueStorage::ReadStatus::Absent:
        return Stored::No;
    case state::KeyValueStorage::ReadStatus::Failed:
        break;
    }
    return Stored::Unknown;
}

QString InstallationId::value() {
    if (readStored() == Stored::Yes)
        return stored_;
    // Made once and then reused, so that all requests of a run carry the same identifier while
    // none can be read from storage.
    if (made_.isEmpty())
        made_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return made_;
}

void InstallationId::keep() {
    if (made_.isEmpty() || readStored() != Stored::No)
        return;
    // If the write fails, stored_ stays empty and the next successful request tries again.
    if (storage_.set(QString(state::installIdKey), made_.toUtf8()))
        stored_ = made_;
}

QString platformName() {
#if defined(Q_OS_MACOS)
    return QStringLiteral("macos");
#elif defined(Q_OS_WIN)
    return QStringLiteral("windows");
#elif defined(Q_OS_LINUX)
    return QStringLiteral("linux");
#else
    return QStringLiteral("other");
#endif
}

QString appVersion() {
    return QString::fromUtf8(build::version);
}

} // namespace tonikey::services
