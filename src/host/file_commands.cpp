/*
 * Saves files into the user's download folder, shows saved files in the file manager and opens
 * https links. saveDownload checks the name, finds and creates the folder, writes a hidden
 * temporary file there and publishes it under the first free name, so existing files stay
 * untouched. It then records the path in a mutex-guarded set, which revealPath consults before
 * showing anything; a file must therefore be saved before it can be revealed. Failures come back
 * as text in the CommandResult.
 */
#include "file_commands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>
#include <QTextStream>
#include <QUrl>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tonikey::host {

namespace {

QString systemError(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

// Paths written by saveDownload in this run: the only ones revealPath will show.
struct SavedPaths {
    std::mutex mutex;
    QSet<QString> paths;
};

// The local static is built on first use, and C++ guarantees that this is thread-safe; access to
// the set itself still needs the mutex.
SavedPaths &savedPaths() {
    static SavedPaths saved;
    return saved;
}

// Header text: visible ASCII and tab only.
bool isHeaderText(const QString &text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u != u'\t' && (u < 0x20 || u > 0x7e))
            return false;
    }
    return true;
}

// One value of user-dirs.dirs: a double-quoted text starting with "$HOME" or "/", with
// backslash escapes.
QString userDirValue(const QString &raw, const QString &home) {
    const QString v = raw.trimmed();
    // The length check matters for a lone quote, which both starts and ends with a quote.
    if (v.size() < 2 || !v.startsWith(u'"') || !v.endsWith(u'"'))
        return {};
    QString text;
    const QString inner = v.mid(1, v.size() - 2);
    // A backslash is skipped and the character after it taken literally; a final backslash with
    // nothing after it is kept.
    for (qsizetype i = 0; i < inner.size(); ++i) {
        if (inner[i] == u'\\' && i + 1 < inner.size())
            ++i;
        text += inner[i];
    }
    if (text.startsWith(QLatin1String("$HOME")))
        text = home + text.mid(5);
    if (!QDir::isAbsolutePath(text))
        return {};
    return QDir::cleanPath(text);
}

QString xdgDownloadDir(const QString &home) {
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is treated as unset, so the result never depends on the working
    // directory.
    if (configHome.isEmpty() || !QDir::isAbsolutePath(configHome))
        configHome = home + QStringLiteral("/.config");
    QFile file(configHome + QStringLiteral("/user-dirs.dirs"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QString found;
    QTextStream in(&file);
    // The last matching line wins, even when its value is unusable and leaves the result empty.
    // Lines commented out with # do not match the prefix.
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1String("XDG_DOWNLOAD_DIR=")))
            found = userDirValue(line.mid(17), home);
    }
    // A user directory set to the home folder itself means "not used".
    if (found == QDir::cleanPath(home))
        return {};
    return found;
}

// Creates the file at `target` from a finished temporary file without replacing anything that
// exists there. Answers 0, or the errno of the failure (EEXIST when the name is taken).
int publishNoReplace(const QByteArray &temp, const QByteArray &target) {
#ifdef __linux__
    if (::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) ==
        0)
        return 0;
    // These codes mean the kernel or file system lacks the exclusive rename, so the link below is
    // tried. Others, EEXIST included, are final answers.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return errno;
#endif
    // File systems without an exclusive rename: a hard link fails on any existing entry too.
    if (::link(temp.constData(), target.constData()) != 0)
        return errno;
    ::unlink(temp.constData());
    // The file had two names for a moment; removing the temporary one leaves the content under the
    // target.
    return 0;
}

// write may accept only part of the data, so the loop advances by what was taken and retries after
// a signal. On false, errno still holds the cause for the caller.
bool writeAll(int fd, const QByteArray &bytes) {
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        left -= n;
    }
    return true;
}

// 0 when nothing exists at `path` (not even a dangling link), EEXIST when something does.
int entryAt(const QByteArray &path) {
    struct stat st {};
    if (::lstat(path.constData(), &st) == 0)
        return EEXIST;
    // Anything but ENOENT, such as EACCES, is passed on, since it does not prove the name is free.
    return errno == ENOENT ? 0 : errno;
}

// mkdir -p, answering 0 or the errno of the step that failed.
int makePath(const QByteArray &path) {
    struct stat st {};
    if (::stat(path.constData(), &st) == 0)
        return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    const qsizetype slash = path.lastIndexOf('/');
    // Parents are created first, recursing until an existing one is found. A slash at position 0
    // means the parent is the root, which ends the recursion.
    if (slash > 0) {
        if (const int code = makePath(path.left(slash)))
            return code;
    }
    // EEXIST is accepted because another process may create the folder between the stat and this
    // call.
    if (::mkdir(path.constData(), 0755) != 0 && errno != EEXIST)
        return errno;
    return 0;
}

} // namespace

QString homeFolder() {
    const QString env = qEnvironmentVariable("HOME");
    if (!env.isEmpty())
        return QDir::cleanPath(env);
    // The strings in the passwd entry point into this buffer, so it has to outlive the reading of
    // pw_dir.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd *result = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result &&
        result->pw_dir && *result->pw_dir)
        return QDir::cleanPath(QString::fromLocal8Bit(result->pw_dir));
    return {};
}

// Only computes the path; saveDownload creates the folder. It is worked out anew on each call, so
// after a change of setting revealPath refuses files saved in the earlier folder.
CommandResult downloadsFolder() {
    const QString home = homeFolder();
    if (home.isEmpty())
        return {{}, QString::fromLatin1(command_errors::unknownPath)};
    QString dir = xdgDownloadDir(home);
    if (dir.isEmpty())
        dir = home + QStringLiteral("/Downloads");
    return {dir, {}};
}

CommandResult fileNamePart(const QString &requested) {
    if (requested.isEmpty() || !isHeaderText(requested))
        return {{}, QString::fromLatin1(command_errors::missingFileName)};
    QStringList parts = requested.split(u'/');
    // Trailing slashes and "." parts are ignored: "x/report.pdf/." yields "report.pdf", while "/"
    // leaves nothing and is refused.
    while (!parts.isEmpty() && (parts.last().isEmpty() || parts.last() == QLatin1String(".")))
        parts.removeLast();
    const QString bad = QString::fromLatin1(command_errors::badFileName);
    if (parts.isEmpty())
        return {{}, bad};
    const QString name = parts.last();
    // The leading dot test refuses hidden names. Tabs are tested here because isHeaderText lets
    // them through.
    if (name == QLatin1String("..") || name.startsWith(u'.') || name.contains(u'\t') ||
        name.toUtf8().size() > maxFileNameBytes)
        return {{}, bad};
    return {name, {}};
}

QString numberedName(const QString &name, int n) {
    // Only the last extension is kept apart: "a.tar.gz" with 2 becomes "a.tar (2).gz".
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString stem = dot < 0 ? name : name.left(dot);
    const QString extension = dot < 0 ? QString() : name.mid(dot);
    return QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(extension);
}

CommandResult saveDownload(const QString &fileName, const QByteArray &bytes) {
    const CommandResult name = fileNamePart(fileName);
    if (!name.ok())
        return name;
    const CommandResult folder = downloadsFolder();
    if (!folder.ok())
        return folder;
    if (const int code = makePath(QFile::encodeName(folder.value)))
        return {{}, systemError(code)};

    // The temporary file sits in the destination folder because neither rename nor link works
    // across file systems. mkostemp replaces the X characters in this array, which then holds the
    // real name.
    QByteArray temp = QFile::encodeName(folder.value + QStringLiteral("/.tonikey-save-XXXXXX"));
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return {{}, systemError(errno)};
    // mkostemp creates the file readable by its owner only, hence the fchmod. The fsync comes
    // before publishing, so the final name does not appear ahead of its content.
    const bool written = writeAll(fd, bytes) && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
    // Saved at once, because close may overwrite errno.
    const int writeError = errno;
    if (::close(fd) != 0 && written) {
        const int code = errno;
        ::unlink(temp.constData());
        return {{}, systemError(code)};
    }
    if (!written) {
        ::unlink(temp.constData());
        return {{}, systemError(writeError)};
    }

    // The first try uses the plain name, then " (2)", " (3)" and so on. A name taken between
    // entryAt and publishNoReplace also gives EEXIST and moves on to the next number.
    for (int n = 1;; ++n) {
        const QString path =
            folder.value + u'/' + (n == 1 ? name.value : numberedName(name.value, n));
        const QByteArray target = QFile::encodeName(path);
        int code = entryAt(target);
        if (code == 0)
            code = publishNoReplace(temp, target);
        if (code == EEXIST)
            continue;
        if (code != 0) {
            ::unlink(temp.constData());
            return {{}, systemError(code)};
        }
        // Syncing the folder makes the new name itself durable. Failure here is ignored, as the
        // file is already in place.
        const int dirFd =
            ::open(QFile::encodeName(folder.value).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dirFd >= 0) {
            ::fsync(dirFd);
            ::close(dirFd);
        }
        {
            std::lock_guard lock(savedPaths().mutex);
            savedPaths().paths.insert(path);
        }
        return {path, {}};
    }
}

CommandResult revealPath(const QString &path) {
    const CommandResult folder = downloadsFolder();
    if (!folder.ok())
        return folder;
    const CommandResult refused{{}, QString::fromLatin1(command_errors::notSavedByApp)};

    const QStringList components = path.split(u'/', Qt::SkipEmptyParts);
    if (!QDir::isAbsolutePath(path) || components.contains(QStringLiteral("..")))
        return refused;
    // Whole components are compared, not text: "/home/op/Downloads2/a" would pass a plain prefix
    // test for "/home/op/Downloads". The size check also refuses the folder itself.
    const QStringList folderComponents = folder.value.split(u'/', Qt::SkipEmptyParts);
    if (components.size() <= folderComponents.size() ||
        components.mid(0, folderComponents.size()) != folderComponents)
        return refused;
    // Extra slashes and "." parts are removed so that the lookup matches the form saveDownload
    // stored.
    const QString clean = QDir::cleanPath(path);
    {
        std::lock_guard lock(savedPaths().mutex);
        if (!savedPaths().paths.contains(clean))
            return refused;
    }
    // What was saved is a regular file; anything else there now (a link to elsewhere, a folder)
    // was put there by someone else.
    struct stat st {};
    if (::lstat(QFile::encodeName(clean).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return refused;

    const QString error = showInFileManager(clean);
    if (!error.isEmpty())
        return {{}, error};
    return {};
}

bool isHttpsLink(const QString &url) {
    if (!url.startsWith(QLatin1String("https://")))
        return false;
    for (const QChar c : url) {
        if (c.unicode() <= 0x20 || c.unicode() == 0x7f)
            return false;
    }
    const QUrl parsed(url, QUrl::StrictMode);
    return parsed.isValid() && parsed.scheme() == QLatin1String("https") &&
           !parsed.host().isEmpty();
}

CommandResult openUrl(const QString &url) {
    if (!isHttpsLink(url))
        return {{}, QString::fromLatin1(command_errors::onlyHttps)};
    const QString error = openOnDesktop(url);
    if (!error.isEmpty())
        return {{}, error};
    return {};
}

// Accented letters keep their base letter and other characters vanish: "José  Açaí/1" becomes
// "Jose Acai1". The result can be empty or start with a dot, both of which fileNamePart refuses.
QString cleanFileName(const QString &name) {
    QString kept;
    for (const QChar c : name.normalized(QString::NormalizationForm_D)) {
        const char16_t u = c.unicode();
        if (u >= 0x0300 && u <= 0x036f)
            continue;
        const bool allowed = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
                             (u >= u'0' && u <= u'9') || u == u'.' || u == u'_' || u == u'-' ||
                             u == u' ';
        if (allowed)
            kept += c;
    }
    return kept.simplified();
}

} // namespace tonikey::host
