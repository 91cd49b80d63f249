/*
 * Switches an installation between program trees by renaming symbolic links, and works out which
 * installation a program belongs to. The state lives on disk: the version in use is read from the
 * `current` link whenever it is needed. switchTo moves the new tree into place before it touches
 * `current`, and deletes old trees last, so `current` does not name a tree that is still missing.
 * rollback swaps the two links and moves no trees.
 */
#include "update/install_layout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <unistd.h>

namespace tonikey::update {

namespace {

// Gives the link's text unresolved, or an empty string when `path` is missing or not a link.
QString readLink(const QString &path) {
    char buffer[4096];
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), buffer, sizeof buffer - 1);
    if (n < 0)
        return {};
    buffer[n] = '\0';
    return QFile::decodeName(buffer);
}

// Replaces `link` by a link to `target` in one rename.
bool replaceLink(const QString &link, const QString &target, QString *error) {
    const QString temporary = link + QLatin1String(".new");
    // symlink fails on an existing name, so a leftover from an interrupted run has to go first.
    // The temporary link sits beside the real one because rename works within one file system.
    QFile::remove(temporary);
    if (::symlink(QFile::encodeName(target).constData(),
                  QFile::encodeName(temporary).constData()) != 0 ||
        std::rename(QFile::encodeName(temporary).constData(),
                    QFile::encodeName(link).constData()) != 0) {
        QFile::remove(temporary);
        if (error)
            *error = QStringLiteral("cannot switch %1 to %2").arg(link, target);
        return false;
    }
    return true;
}

// "versions/1.2.0" gives "1.2.0". A link written in another form, such as an absolute path, counts
// as naming no version.
QString versionOfLink(const QString &link) {
    const QString target = readLink(link);
    if (!target.startsWith(QLatin1String("versions/")))
        return {};
    return target.mid(int(qstrlen("versions/")));
}

} // namespace

std::optional<InstallLayout> InstallLayout::ofProgram(const QString &programPath) {
    // <root>/versions/<version>/bin/tonikey, with <root>/current a link into versions/
    const QFileInfo program(QFileInfo(programPath).canonicalFilePath());
    QDir dir = program.dir();
    if (dir.dirName() != QLatin1String("bin") || !dir.cdUp())
        return std::nullopt;
    const QString version = dir.dirName();
    if (!dir.cdUp() || dir.dirName() != QLatin1String("versions") || !dir.cdUp())
        return std::nullopt;
    InstallLayout layout(dir.absolutePath());
    if (!QFileInfo(layout.currentLink()).isSymLink() || layout.currentVersion().isEmpty())
        return std::nullopt;
    return layout;
}

QString InstallLayout::launcher() const {
    return currentLink() + QLatin1Char('/') + programInTree();
}

QString InstallLayout::currentVersion() const {
    return versionOfLink(currentLink());
}

bool InstallLayout::writable() const {
    // The links are replaced in the root and the trees are moved within versions, so both folders
    // must be writable.
    return QFileInfo(root_).isWritable() && QFileInfo(versionsDir()).isWritable();
}

bool InstallLayout::switchTo(const QString &unpackedTree, const QString &version,
                             QString *error) const {
    const QString old = currentVersion();
    // This also protects the tree in use, as an existing destination is deleted below.
    if (old == version) {
        if (error)
            *error = QStringLiteral("version %1 is already installed").arg(version);
        return false;
    }
    const QString destination = versionsDir() + QLatin1Char('/') + version;
    if (QFileInfo::exists(destination) || QFileInfo(destination).isSymLink()) {
        // left by an earlier attempt that never became current
        QDir(destination).removeRecursively();
        QFile::remove(destination);
    }
    if (std::rename(QFile::encodeName(unpackedTree).constData(),
                    QFile::encodeName(destination).constData()) != 0) {
        if (error)
            *error = QStringLiteral("cannot move the new version into %1").arg(destination);
        return false;
    }
    // On failure the new tree stays under versions while `current` still names the old one; a
    // later attempt at the same version clears it away.
    if (!replaceLink(currentLink(), QStringLiteral("versions/") + version, error))
        return false;
    // The switch has already happened, so a failure here is not reported.
    if (!old.isEmpty())
        replaceLink(previousLink(), QStringLiteral("versions/") + old, nullptr);
    // Trees other than the current and the previous one are no longer reachable.
    const QDir versions(versionsDir());
    for (const QString &name : versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (name != version && name != old && !name.startsWith(QLatin1Char('.')))
            QDir(versions.filePath(name)).removeRecursively();
    }
    return true;
}

// With `current` at 2 and `previous` at 1, the links end up at 1 and 2, so a second call goes
// forward again.
bool InstallLayout::rollback(QString *error) const {
    const QString previous = versionOfLink(previousLink());
    if (previous.isEmpty() || !QFileInfo::exists(versionsDir() + QLatin1Char('/') + previous)) {
        if (error)
            *error = QStringLiteral("no previous version to go back to");
        return false;
    }
    const QString current = currentVersion();
    if (!replaceLink(currentLink(), QStringLiteral("versions/") + previous, error))
        return false;
    if (!current.isEmpty())
        replaceLink(previousLink(), QStringLiteral("versions/") + current, nullptr);
    return true;
}

} // namespace tonikey::update
