#pragma once

#include "update/version.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <optional>

namespace tonikey::update {

// The platform key of this build's releases.
QString currentPlatform();

// One platform's release in the manifest: where the archive is and its .minisig text.
struct PlatformRelease {
    QString url;
    QByteArray signature;
};

// latest.json: {"version", "notes", "pub_date", "platforms": {"linux-x86_64": {"url",
// "signature"}}}. Notes and date may be absent.
struct Manifest {
    Version version;
    std::optional<QString> notes;
    std::optional<QString> pubDate;
    QMap<QString, PlatformRelease> platforms;

    static std::optional<Manifest> parse(const QByteArray &json, QString *error = nullptr);
    QByteArray toJson() const;
};

// The last path segment of an address: the name a release file is signed under.
QString fileNameOfUrl(const QString &url);

} // namespace tonikey::update
