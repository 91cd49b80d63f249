#include "host/locations.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tonikey::host {

QString dataDirectory(const QString &overrideDir, QString *error) {
    const QString dir = overrideDir.isEmpty()
                            ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                            : QFileInfo(overrideDir).absoluteFilePath();
    if (dir.isEmpty() || !QDir().mkpath(dir)) {
        if (error)
            *error = QStringLiteral("cannot create the data folder \"%1\"").arg(dir);
        return {};
    }
    return QDir::cleanPath(dir);
}

QString storageFile(const QString &dataDir) {
    return QDir(dataDir).filePath(QStringLiteral("storage.sqlite3"));
}

} // namespace tonikey::host
