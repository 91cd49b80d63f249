#include "services/service_client.h"

#include <QJsonDocument>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUuid>
#include <tonikey/buildconfig.h>

namespace tonikey::services {

ServiceClient::ServiceClient(QString baseUrl, bool allowed, QObject *parent)
    : QObject(parent), baseUrl_(std::move(baseUrl)), allowed_(allowed) {
    while (baseUrl_.endsWith(u'/'))
        baseUrl_.chop(1);
}

QString ServiceClient::defaultBaseUrl() {
    const QByteArray env = qgetenv("TONIKEY_SERVICE_URL");
    return env.isEmpty() ? QString::fromUtf8(build::serviceUrl) : QString::fromUtf8(env);
}

void ServiceClient::post(const QString &path, const QJsonObject &body, Callback done,
                         const QByteArray &authorization) {
    post(path, QJsonDocument(body).toJson(QJsonDocument::Compact), std::move(done), authorization);
}

void ServiceClient::post(const QString &path, const QByteArray &json, Callback done,
                         const QByteArray &authorization) {
    if (!allowed_) {
        if (done)
            done({});
        return;
    }
    QNetworkRequest request(QUrl(baseUrl_ + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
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
        reply->deleteLater();
        ServiceReply answer;
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.body = reply->readAll();
        if (done)
            done(answer);
        emit answered(path, answer.status);
    });
}

QString installationId(state::KeyValueStorage &storage) {
    static const QString key = QStringLiteral("cw.install.id");
    if (auto stored = storage.get(key)) {
        const QString text = QString::fromUtf8(*stored).trimmed();
        if (!QUuid::fromString(text).isNull())
            return text;
    }
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    storage.set(key, id.toUtf8());
    return id;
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
