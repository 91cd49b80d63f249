/*
 * Turns the update manifest from JSON into a Manifest and back, and names the platform this build
 * belongs to. Parsing is all or nothing: the first bad field ends it with a reason, so a caller
 * gets either a Manifest with a version and at least one platform or no Manifest.
 */
#include "update/manifest.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace tonikey::update {

// Settled when the program is compiled, so an x86_64 Mac build running translated on an ARM Mac
// still gives "darwin-x86_64". The ARM test must stay ahead of the plain macOS one, which catches
// the rest.
QString currentPlatform() {
#if defined(Q_OS_LINUX) && defined(Q_PROCESSOR_X86_64)
    return QStringLiteral("linux-x86_64");
#elif defined(Q_OS_LINUX) && defined(Q_PROCESSOR_ARM_64)
    return QStringLiteral("linux-aarch64");
#elif defined(Q_OS_MACOS) && defined(Q_PROCESSOR_ARM_64)
    return QStringLiteral("darwin-aarch64");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("darwin-x86_64");
#else
    return QStringLiteral("unknown");
#endif
}

std::optional<Manifest> Manifest::parse(const QByteArray &json, QString *error) {
    // Returns nullopt itself, so each check can report and leave in one statement.
    auto fail = [&](const QString &why) -> std::optional<Manifest> {
        if (error)
            *error = QStringLiteral("invalid update manifest: ") + why;
        return std::nullopt;
    };
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    // False both for text that is not JSON and for valid JSON such as an array; the parse error
    // tells the two apart.
    if (!doc.isObject())
        return fail(parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                 : QStringLiteral("not an object"));
    const QJsonObject root = doc.object();
    Manifest m;
    const auto version = Version::parse(root.value(QLatin1String("version")).toString());
    if (!version)
        return fail(QStringLiteral("no valid version"));
    m.version = *version;
    // An absent field and a null one both leave the optional unset, while a number or an object
    // fails the parse.
    for (auto [name, field] : {std::pair{"notes", &m.notes}, {"pub_date", &m.pubDate}}) {
        const QJsonValue value = root.value(QLatin1String(name));
        if (value.isString())
            *field = value.toString();
        else if (!value.isUndefined() && !value.isNull())
            return fail(QStringLiteral("%1 is not a text").arg(QLatin1String(name)));
    }
    const QJsonObject platforms = root.value(QLatin1String("platforms")).toObject();
    // A wrong type turns into an empty object or string here and is caught by the emptiness test.
    // One incomplete platform refuses the whole manifest, even if it is not the one this build
    // needs.
    for (auto it = platforms.begin(); it != platforms.end(); ++it) {
        const QJsonObject entry = it.value().toObject();
        PlatformRelease release{entry.value(QLatin1String("url")).toString(),
                                entry.value(QLatin1String("signature")).toString().toUtf8()};
        if (release.url.isEmpty() || release.signature.isEmpty())
            return fail(QStringLiteral("platform %1 lacks its url or signature").arg(it.key()));
        m.platforms.insert(it.key(), release);
    }
    if (m.platforms.isEmpty())
        return fail(QStringLiteral("no platforms"));
    return m;
}

// Unset notes and date are left out rather than written as null.
QByteArray Manifest::toJson() const {
    QJsonObject root;
    root.insert(QLatin1String("version"), version.toString());
    if (notes)
        root.insert(QLatin1String("notes"), *notes);
    if (pubDate)
        root.insert(QLatin1String("pub_date"), *pubDate);
    QJsonObject list;
    for (auto it = platforms.begin(); it != platforms.end(); ++it) {
        list.insert(it.key(),
                    QJsonObject{{QLatin1String("url"), it->url},
                                {QLatin1String("signature"), QString::fromUtf8(it->signature)}});
    }
    root.insert(QLatin1String("platforms"), list);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// A query is not part of the name: a path ending in "app.tar.zst?x=1" gives "app.tar.zst". A path
// that ends in a slash gives an empty string.
QString fileNameOfUrl(const QString &url) {
    return QUrl(url).fileName();
}

} // namespace tonikey::update
