#include "host/locations.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tonikey::host {

QString defaultDataDirectory() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString dataDirectory(const QString &overrideDir, QString *error) {
    const QString dir =
        overrideDir.isEmpty() ? defaultDataDirectory() : QFileInfo(overrideDir).absoluteFilePath();
    const auto failWith = [&](const QString &why) {
        if (error)
            *error = why;
        return QString();
    };
    const QString shown = QDir::toNativeSeparators(dir);
    if (dir.isEmpty())
        return failWith(QStringLiteral("there is no data folder for this user"));
    const QFileInfo info(dir);
    if (info.exists() && !info.isDir())
        return failWith(QStringLiteral("\"%1\" is not a folder").arg(shown));
    if (!QDir().mkpath(dir))
        return failWith(QStringLiteral("cannot create the data folder \"%1\"").arg(shown));
    return QDir::cleanPath(dir);
}

QString storageFile(const QString &dataDir) {
    return QDir(dataDir).filePath(QStringLiteral("storage.sqlite3"));
}

} // namespace tonikey::host
