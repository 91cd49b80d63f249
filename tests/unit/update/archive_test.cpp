/*
 * Checks createArchive and extractArchive by a round trip, by hostile input and by a cut file. The
 * round trip packs a real folder, while the refusal tests build archives entry by entry with
 * libarchive through writeArchive. Extraction goes into a folder under a fresh QTemporaryDir, and
 * a refusal must also carry an expected fragment of error text, so being refused for the wrong
 * reason fails the test.
 */
#include "update/archive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace tonikey::update;

namespace {

// One entry of a hand-made archive, of any kind, so that hostile archives can be built.
struct Entry {
    // The cases fill these fields by position, so their order matters. An explicit {} for data
    // gives empty contents, not the default "x".
    const char *path;
    unsigned type = AE_IFREG;
    QByteArray data = "x";
    const char *link = nullptr; // symbolic or hard link target
    bool hardLink = false;
    // Any negative value makes writeArchive use the real length of data.
    qint64 declaredSize = -1; // a header that states another size than it holds
};

// Returns void because ASSERT_EQ needs it; a failed assertion leaves only this helper, and the
// calling test goes on.
void writeArchive(const QString &file, const std::vector<Entry> &entries) {
    archive *a = archive_write_new();
    archive_write_add_filter_zstd(a);
    archive_write_set_format_pax_restricted(a);
    ASSERT_EQ(archive_write_open_filename(a, QFile::encodeName(file).constData()), ARCHIVE_OK);
    for (const Entry &e : entries) {
        archive_entry *entry = archive_entry_new();
        archive_entry_set_pathname(entry, e.path);
        archive_entry_set_filetype(entry, e.type);
        archive_entry_set_perm(entry, 0755);
        // Both kinds of link share the link field, so hardLink has to be tested first.
        if (e.hardLink)
            archive_entry_set_hardlink(entry, e.link);
        else if (e.link)
            archive_entry_set_symlink(entry, e.link);
        if (e.type == AE_IFREG && !e.hardLink)
            archive_entry_set_size(entry, e.declaredSize >= 0 ? e.declaredSize : e.data.size());
        if (e.type == AE_IFCHR)
            archive_entry_set_rdev(entry, 0x0103);
        archive_write_header(a, entry);
        if (e.type == AE_IFREG && !e.hardLink)
            archive_write_data(a, e.data.constData(), size_t(e.data.size()));
        archive_entry_free(entry);
    }
    // Closing writes out what the compressor still holds, so it must happen before the file is
    // read back.
    archive_write_close(a);
    archive_write_free(a);
}

// Paths are relative and sorted because iteration order is unspecified and the compared trees lie
// in different folders. Links to folders are listed but not followed.
QStringList treeOf(const QString &dir) {
    QStringList names;
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        names.append(QDir(dir).relativeFilePath(it.next()));
    names.sort();
    return names;
}

} // namespace

TEST(ReleaseArchive, AnInstalledTreeComesBackWholeWithModesAndLinks) {
    QTemporaryDir dir;
    const QString tree = dir.filePath(QStringLiteral("tree"));
    QDir().mkpath(tree + QStringLiteral("/bin"));
    QDir().mkpath(tree + QStringLiteral("/share/icons"));
    QFile program(tree + QStringLiteral("/bin/tonikey"));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.write(QByteArray(300000, 'p'));
    program.close();
    // Only this file gets the execute bit, so the checks below catch a mode that is lost as well
    // as one given to every file.
    program.setPermissions(program.permissions() | QFileDevice::ExeOwner);
    QFile icon(tree + QStringLiteral("/share/icons/a.png"));
    ASSERT_TRUE(icon.open(QIODevice::WriteOnly));
    icon.write("png");
    icon.close();
    ASSERT_TRUE(
        QFile::link(QStringLiteral("../share/icons/a.png"), tree + QStringLiteral("/bin/icon")));

    QString error;
    const QString file = dir.filePath(QStringLiteral("r.tar.zst"));
    ASSERT_TRUE(createArchive(tree, file, &error)) << error.toStdString();
    const QString out = dir.filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    ASSERT_TRUE(extractArchive(file, out, {}, &error)) << error.toStdString();

    EXPECT_EQ(treeOf(out), treeOf(tree));
    EXPECT_TRUE(QFileInfo(out + QStringLiteral("/bin/tonikey")).isExecutable());
    EXPECT_FALSE(QFileInfo(out + QStringLiteral("/share/icons/a.png")).isExecutable());
    EXPECT_EQ(QFileInfo(out + QStringLiteral("/bin/tonikey")).size(), 300000);
    // symLinkTarget gives an absolute path, so a link still pointing into the source tree would
    // fail here.
    EXPECT_EQ(QFile::symLinkTarget(out + QStringLiteral("/bin/icon")),
              QFileInfo(out + QStringLiteral("/share/icons/a.png")).absoluteFilePath());
}

TEST(ReleaseArchive, HostileEntriesAreRefusedAndNothingLeavesTheFolder) {
    struct Case {
        const char *what;
        std::vector<Entry> entries;
        const char *reason;
        ExtractLimits limits{};
    };
    // "bin/../../escaped" goes down one folder and up two, ending one above the destination. In
    // the limit cases only one limit can trip: 5000 bytes exceed 4096 with one entry of 100
    // allowed, and three entries exceed 2 with only three bytes in all.
    const std::vector<Case> cases = {
        {"a ../ path", {{"bin/", AE_IFDIR}, {"../escaped"}}, "leaves its folder"},
        {"a ../ inside the path", {{"bin/../../escaped"}}, "leaves its folder"},
        {"an absolute path", {{"/tmp/tonikey-escaped"}}, "leaves its folder"},
        {"an absolute link", {{"bin/link", AE_IFLNK, {}, "/etc/passwd"}}, "points outside"},
        {"a link that climbs out", {{"bin/link", AE_IFLNK, {}, "../../outside"}}, "points outside"},
        {"a link to a folder then a file through it",
         {{"share/", AE_IFDIR}, {"up", AE_IFLNK, {}, "share"}, {"up/x"}},
         "through a link"},
        {"a hard link", {{"bin/a"}, {"bin/b", AE_IFREG, {}, "bin/a", true}}, "hard link"},
        {"a device file", {{"dev", AE_IFCHR}}, "device"},
        {"a fifo", {{"pipe", AE_IFIFO}}, "fifo"},
        {"a repeated name", {{"bin/a"}, {"bin/a", AE_IFLNK, {}, "b"}}, "repeats"},
        {"more bytes than allowed",
         {{"big", AE_IFREG, QByteArray(5000, 'b')}},
         "larger",
         {4096, 100}},
        {"more entries than allowed", {{"a"}, {"b"}, {"c"}}, "too many", {1 << 20, 2}},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("hostile.tar.zst"));
        writeArchive(file, c.entries);
        // The destination sits two folders down, so "../escaped" would land in a/b, where the
        // listing of a below finds it.
        const QString out = dir.filePath(QStringLiteral("a/b/out"));
        QDir().mkpath(out);
        QString error;
        EXPECT_FALSE(extractArchive(file, out, c.limits, &error)) << c.what;
        EXPECT_TRUE(error.contains(QLatin1String(c.reason)))
            << c.what << ": " << error.toStdString();
        // nothing was written beside the destination
        EXPECT_EQ(treeOf(dir.filePath(QStringLiteral("a"))).filter(QStringLiteral("escaped")),
                  QStringList())
            << c.what;
        // The absolute path would land outside the temporary folder, so the listing above cannot
        // see it.
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/tonikey-escaped"))) << c.what;
    }
}

TEST(ReleaseArchive, ATruncatedArchiveIsAnError) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("r.tar.zst"));
    writeArchive(file, {{"bin/tonikey", AE_IFREG, QByteArray(200000, 'z').append("end")}});
    QFile f(file);
    // ReadWrite keeps the contents; WriteOnly alone would empty the file on opening and leave
    // nothing to halve.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.resize(f.size() / 2));
    f.close();
    QString error;
    const QString out = dir.filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    EXPECT_FALSE(extractArchive(file, out, {}, &error));
    EXPECT_TRUE(error.contains(QLatin1String("archive"))) << error.toStdString();
}
