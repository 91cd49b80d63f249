#pragma once

#include <QString>
#include <functional>

namespace tonikey::update {

// Release archives: a zstd-compressed tar of an installed program tree, with paths relative to
// its top.
bool createArchive(const QString &sourceDir, const QString &archiveFile, QString *error);

struct ExtractLimits {
    qint64 maxTotalBytes = qint64(1) << 30; // what all files together may unpack to
    int maxEntries = 50000;
};

// Unpacks into `destDir`, which must exist and be empty. Refuses, before writing anything that
// would escape, absolute paths, "..", links that point outside the folder, hard links, device
// files, fifos and sockets, repeated names, and archives past the limits. On a refusal the
// caller removes `destDir`: nothing of a refused archive is ever used.
bool extractArchive(const QString &archiveFile, const QString &destDir, const ExtractLimits &limits,
                    QString *error);

} // namespace tonikey::update
