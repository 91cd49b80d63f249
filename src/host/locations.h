#pragma once

#include <QString>

namespace tonikey::host {

// The folder that holds the learner's stored data: `overrideDir` when given (a separate profile),
// otherwise the platform's per-user application data folder. Created when missing; returns the
// empty text and sets `error` when it cannot be created.
QString dataDirectory(const QString &overrideDir, QString *error = nullptr);

// The platform's per-user application data folder, whether it exists or not.
QString defaultDataDirectory();

// The database file inside the data folder.
QString storageFile(const QString &dataDir);

} // namespace tonikey::host
