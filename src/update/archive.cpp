/*
 * Packs a folder tree into a compressed tar and unpacks such a tar under checks on names, links,
 * kinds and sizes. Packing lists the tree, sorts it and writes a header per entry, followed by the
 * bytes of regular files. Unpacking takes one entry at a time: its name is tidied, checked and
 * compared with those seen before, then its parent folders are checked on disk, and then it is
 * written. The disk check is needed because a name that looks harmless can still lie behind a link
 * made by an earlier entry. A reported failure ends the call and leaves what was written so far in
 * place.
 */
#include "update/archive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <archive.h>
#include <archive_entry.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace tonikey::update {

namespace {

// `error` may be null, for callers that want just the result.
void setError(QString *error, const QString &text) {
    if (error)
        *error = text;
}

// Lets a unique_ptr free the reader on every return path; archive_read_free also closes it if it
// is still open.
struct ReaderDeleter {
    void operator()(archive *a) const { archive_read_free(a); }
};
// Freeing an open writer closes it too, but an error from that close would go unreported, so
// createArchive closes it explicitly before it returns success.
struct WriterDeleter {
    void operator()(archive *a) const { archive_write_free(a); }
};
// For entries made with archive_entry_new. The entries a reader hands out belong to the reader and
// must not be freed this way.
struct EntryDeleter {
    void operator()(archive_entry *e) const { archive_entry_free(e); }
};

// A path inside the archive made of plain names only.
bool isSafeRelativePath(const QString &path) {
    // An empty name would stand for the top folder. A NUL would cut the name short once it becomes
    // a C string, so the name checked and the name used would differ.
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\')) ||
        path.contains(QChar(0)))
        return false;
    // Whole parts are compared, so "a..b" passes, while "a/../b" is refused even though it would
    // end up inside.
    for (const QString &part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".."))
            return false;
    }
    return true;
}

// Gives one spelling to names such as "././bin/" and "bin", so the duplicate check sees them as
// equal. It must run before isSafeRelativePath: ".//etc" becomes "/etc" here and is then refused
// as absolute.
QString cleanEntryPath(QString path) {
    while (path.startsWith(QLatin1String("./")))
        path.remove(0, 2);
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

// Whether a link at `linkPath` (relative to the top) pointing at `target` stays inside the top.
bool linkStaysInside(const QString &linkPath, const QString &target) {
    if (target.isEmpty() || target.startsWith(QLatin1Char('/')))
        return false;
    // A relative target is resolved from the folder that holds the link, so the walk starts there.
    // For a link "lib/a" the parts start as [lib]: the target "../share/x" leads to [], [share]
    // and [share, x] and passes, while "../../x" meets its second ".." with no parts left and is
    // refused.
    QStringList parts = linkPath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // removeLast needs at least one part, so `linkPath` must not be empty; extractArchive has
    // refused empty names before it gets here.
    parts.removeLast();
    for (const QString &part : target.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (parts.isEmpty())
                return false;
            parts.removeLast();
        } else {
            parts.append(part);
        }
    }
    return true;
}

// No folder on the way to `relative` may be a link: writing through one could leave the top.
bool parentsArePlainFolders(const QString &top, const QString &relative) {
    QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // The last name is the entry itself, not a folder on the way to it. For files, opening with
    // NewOnly covers that name.
    parts.removeLast();
    QString path = top;
    for (const QString &part : parts) {
        path += QLatin1Char('/') + part;
        // lstat describes the link itself. stat would follow it and report the folder behind it,
        // and the test below would let the link through.
        struct stat st {};
        if (lstat(QFile::encodeName(path).constData(), &st) != 0)
            return true; // not there yet: it is made as a plain folder
        if (!S_ISDIR(st.st_mode))
            return false;
    }
    return true;
}

} // namespace

// `archiveFile` is created before the tree is listed, so it must lie outside `sourceDir` or it
// would be listed as part of the tree. Owner and group are not recorded, and times are kept in
// whole seconds.
bool createArchive(const QString &sourceDir, const QString &archiveFile, QString *error) {
    const QDir top(QFileInfo(sourceDir).absoluteFilePath());
    if (!top.exists()) {
        setError(error, QStringLiteral("no such folder: %1").arg(sourceDir));
        return false;
    }
    std::unique_ptr<archive, WriterDeleter> writer(archive_write_new());
    archive_write_add_filter_zstd(writer.get());
    archive_write_set_format_pax_restricted(writer.get());
    if (archive_write_open_filename(writer.get(), QFile::encodeName(archiveFile).constData()) !=
        ARCHIVE_OK) {
        setError(error, QString::fromUtf8(archive_error_string(writer.get())));
        return false;
    }
    QStringList paths;
    // Links are not followed, so a link to a folder is listed as one entry and not entered. The
    // System flag brings in dangling links, and also the fifos and devices that are dropped below.
    QDirIterator it(top.absolutePath(),
                    QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths.append(top.relativeFilePath(it.next()));
    // Sorting also puts a folder ahead of its contents, since "lib" sorts before "lib/a".
    paths.sort(); // the same tree gives the same archive

    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (const QString &relative : paths) {
        const QString full = top.filePath(relative);
        struct stat st {};
        if (lstat(QFile::encodeName(full).constData(), &st) != 0) {
            setError(error, QStringLiteral("cannot read %1").arg(full));
            return false;
        }
        std::unique_ptr<archive_entry, EntryDeleter> entry(archive_entry_new());
        archive_entry_set_pathname_utf8(entry.get(), relative.toUtf8().constData());
        archive_entry_set_mtime(entry.get(), st.st_mtime, 0);
        if (S_ISLNK(st.st_mode)) {
            char target[4096];
            // readlink does not end the text with a NUL, so one byte of the buffer is kept free
            // for it.
            const ssize_t n =
                readlink(QFile::encodeName(full).constData(), target, sizeof target - 1);
            if (n < 0) {
                setError(error, QStringLiteral("cannot read link %1").arg(full));
                return false;
            }
            target[n] = '\0';
            archive_entry_set_filetype(entry.get(), AE_IFLNK);
            archive_entry_set_perm(entry.get(), 0777);
            archive_entry_set_symlink(entry.get(), target);
        } else if (S_ISDIR(st.st_mode)) {
            archive_entry_set_filetype(entry.get(), AE_IFDIR);
            archive_entry_set_perm(entry.get(), 0755);
        } else if (S_ISREG(st.st_mode)) {
            archive_entry_set_filetype(entry.get(), AE_IFREG);
            // Modes are reduced to two, so the umask of the packing machine does not show in the
            // archive: 0700 becomes 0755 and 0600 becomes 0644.
            archive_entry_set_perm(entry.get(), (st.st_mode & 0111) ? 0755 : 0644);
            // In a tar the header comes before the data, so the size has to be known when the
            // header is written.
            archive_entry_set_size(entry.get(), st.st_size);
        } else {
            continue; // nothing but files, folders and links belongs in a release
        }
        // Anything but ARCHIVE_OK counts as a failure, so a mere warning from libarchive stops the
        // packing too.
        if (archive_write_header(writer.get(), entry.get()) != ARCHIVE_OK) {
            setError(error, QString::fromUtf8(archive_error_string(writer.get())));
            return false;
        }
        if (S_ISREG(st.st_mode)) {
            QFile file(full);
            if (!file.open(QIODevice::ReadOnly)) {
                setError(error, QStringLiteral("cannot read %1").arg(full));
                return false;
            }
            for (qint64 n; (n = file.read(buffer.data(), buffer.size())) > 0;) {
                if (archive_write_data(writer.get(), buffer.constData(), size_t(n)) < 0) {
                    setError(error, QString::fromUtf8(archive_error_string(writer.get())));
                    return false;
                }
            }
        }
    }
    // Closing writes the end of the tar and flushes the compressor, so an error such as a full
    // disk may first show up here.
    if (archive_write_close(writer.get()) != ARCHIVE_OK) {
        setError(error, QString::fromUtf8(archive_error_string(writer.get())));
        return false;
    }
    return true;
}

// Returns true only after the archive has been read to its end. Entries are written as they are
// read, so a refusal late in the archive comes when earlier entries are already on disk.
bool extractArchive(const QString &archiveFile, const QString &destDir, const ExtractLimits &limits,
                    QString *error) {
    std::unique_ptr<archive, ReaderDeleter> reader(archive_read_new());
    archive_read_support_filter_zstd(reader.get());
    archive_read_support_filter_gzip(reader.get());
    archive_read_support_format_tar(reader.get());
    if (archive_read_open_filename(reader.get(), QFile::encodeName(archiveFile).constData(),
                                   1 << 16) != ARCHIVE_OK) {
        setError(error, QStringLiteral("cannot open the update archive: %1")
                            .arg(QString::fromUtf8(archive_error_string(reader.get()))));
        return false;
    }
    const QDir top(QFileInfo(destDir).absoluteFilePath());
    // Holds tidied names, so "./a" and "a/" count as a repeat.
    QSet<QString> seen;
    qint64 total = 0;
    int count = 0;
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (;;) {
        // The entry belongs to the reader and is valid until the next header is read.
        archive_entry *entry = nullptr;
        const int r = archive_read_next_header(reader.get(), &entry);
        if (r == ARCHIVE_EOF)
            break;
        if (r != ARCHIVE_OK) {
            setError(error, QStringLiteral("damaged update archive: %1")
                                .arg(QString::fromUtf8(archive_error_string(reader.get()))));
            return false;
        }
        // The entry is counted before the test and before the top folder is skipped: with a limit
        // of 3, the third entry passes and the fourth is refused.
        if (++count > limits.maxEntries) {
            setError(error, QStringLiteral("update archive has too many entries"));
            return false;
        }
        // The UTF-8 form can be null when the stored name does not convert, and then the raw bytes
        // are used. With no name at all `raw` is empty, which isSafeRelativePath refuses.
        const char *rawPath = archive_entry_pathname_utf8(entry);
        if (!rawPath)
            rawPath = archive_entry_pathname(entry);
        const QString raw = QString::fromUtf8(rawPath ? rawPath : "");
        const QString path = cleanEntryPath(raw);
        // "./" is tidied to an empty name and skipped. "/" also becomes empty, but it does not
        // start with a dot and goes on to be refused.
        if (path.isEmpty() && raw.startsWith(QLatin1Char('.')))
            continue; // the top folder itself
        if (!isSafeRelativePath(path)) {
            setError(error, QStringLiteral("update archive entry leaves its folder: %1").arg(raw));
            return false;
        }
        if (seen.contains(path)) {
            setError(error, QStringLiteral("update archive repeats an entry: %1").arg(path));
            return false;
        }
        seen.insert(path);
        // Tested ahead of the switch because a hard link is marked by its link name and not by a
        // file type of its own.
        if (archive_entry_hardlink(entry)) {
            setError(error, QStringLiteral("update archive holds a hard link: %1").arg(path));
            return false;
        }
        // Asked again for each entry, as the links on disk change while unpacking. After an entry
        // "lib -> data", an entry "lib/x" is refused although "data" is inside the folder.
        if (!parentsArePlainFolders(destDir, path)) {
            setError(error, QStringLiteral("update archive writes through a link: %1").arg(path));
            return false;
        }
        const QString target = top.filePath(path);
        const QString parent = QFileInfo(target).path();
        switch (archive_entry_filetype(entry)) {
        case AE_IFDIR:
            if (!top.mkpath(path)) {
                setError(error, QStringLiteral("cannot create folder %1").arg(target));
                return false;
            }
            break;
        case AE_IFLNK: {
            // A link without a readable target gets an empty one, which linkStaysInside refuses.
            const QString linkTarget = QString::fromUtf8(
                archive_entry_symlink_utf8(entry) ? archive_entry_symlink_utf8(entry) : "");
            if (!linkStaysInside(path, linkTarget)) {
                setError(error, QStringLiteral("update archive link points outside its folder: "
                                               "%1 -> %2")
                                    .arg(path, linkTarget));
                return false;
            }
            if (!top.mkpath(QFileInfo(path).path()) || !QFile::link(linkTarget, target)) {
                setError(error, QStringLiteral("cannot create link %1").arg(target));
                return false;
            }
            break;
        }
        case AE_IFREG: {
            const qint64 size = archive_entry_size(entry);
            // Subtracting avoids the overflow that `total + size` could have. With a limit of 100
            // and 70 bytes written, a file of 30 passes and one of 31 is refused before it is
            // created.
            if (size < 0 || size > limits.maxTotalBytes - total) {
                setError(error, QStringLiteral("update archive is larger than allowed"));
                return false;
            }
            if (!QDir().mkpath(parent)) {
                setError(error, QStringLiteral("cannot create folder %1").arg(parent));
                return false;
            }
            QFile out(target);
            // NewOnly fails if the name exists, even as a dangling link, so an existing file is
            // not overwritten and a link at the last name is not followed.
            if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
                setError(error,
                         QStringLiteral("cannot write %1: %2").arg(target, out.errorString()));
                return false;
            }
            for (;;) {
                const la_ssize_t n =
                    archive_read_data(reader.get(), buffer.data(), size_t(buffer.size()));
                if (n < 0) {
                    setError(error,
                             QStringLiteral("damaged update archive: %1")
                                 .arg(QString::fromUtf8(archive_error_string(reader.get()))));
                    return false;
                }
                if (n == 0)
                    break;
                // The declared size was checked above; this counts the bytes that really come out,
                // so the limit does not depend on what the header says.
                total += n;
                if (total > limits.maxTotalBytes) {
                    setError(error, QStringLiteral("update archive is larger than allowed"));
                    return false;
                }
                if (out.write(buffer.constData(), n) != n) {
                    setError(error,
                             QStringLiteral("cannot write %1: %2").arg(target, out.errorString()));
                    return false;
                }
            }
            // on disk before the program is switched over to it
            if (!out.flush() || ::fsync(out.handle()) != 0) {
                setError(error, QStringLiteral("cannot write %1").arg(target));
                return false;
            }
            // only the executable bit is taken from the archive: no set-id bits, no others' write
            const bool executable = archive_entry_perm(entry) & 0100;
            out.setPermissions(
                QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                QFileDevice::ReadOther |
                (executable ? QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther
                            : QFileDevice::Permissions()));
            break;
        }
        default:
            setError(error,
                     QStringLiteral("update archive holds a device, fifo or socket: %1").arg(path));
            return false;
        }
    }
    return true;
}

} // namespace tonikey::update
