/*
 * Drives a real Updater against a local HTTP server and a throwaway installation on disk. The
 * fixture makes a key pair, an installed 0.7.1 and a packed, signed 0.8.0; the tests then change
 * what the server answers or how the updater is configured, run a check or an install, and compare
 * the reported signals and the folders left behind. Signals become return values by running a
 * local event loop until the updater answers or a timer ends the wait. Keys must exist before
 * anything is packed, and packing another release replaces both the served manifest and the
 * remembered archive.
 */
#include "http_server.h"
#include "update/minisign.h"
#include "update/updater.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

using namespace tonikey::update;
using tonikey::test::HttpServer;

namespace {

// A file that cannot be opened reads as empty, so a wrong path shows up later, as a failed
// comparison or parse.
QByteArray read(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Has to stay void: ASSERT_TRUE leaves the function with a plain return. That return ends this
// helper and not the test that called it.
void write(const QString &path, const QByteArray &bytes, bool executable = false) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}

QString run(const QString &program, const QStringList &arguments) {
    QProcess process;
    // Merging stderr into the output puts the tool's own complaint into the failure message below.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    process.waitForFinished(60000);
    const QString output = QString::fromUtf8(process.readAll());
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": " << output.toStdString();
    return output;
}

// Everything one install call reported, in order.
struct InstallRun {
    QStringList events; // "downloading", "installing"
    // Pairs of bytes done and bytes in total; the total is -1 when the server does not tell the
    // length.
    std::vector<std::pair<qint64, qint64>> progress;
    // Filled by the installed signal, as error is by installFailed; both stay empty if the wait
    // times out.
    QString program;
    QString error;
};

class UpdaterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The keys come first: release() signs with release.key, and config() hands the public
        // half to the updater.
        run(QStringLiteral(TONIKEY_RELEASE_TOOL),
            {"keygen", "--secret-key", path("release.key"), "--public-key", path("release.pub")});
        publicKey = read(path("release.pub"));

        // the installation that runs now, as a first install leaves it
        write(path("app/versions/0.7.1/bin/tonikey"), "#!/bin/sh\necho 0.7.1\n", true);
        // The link target is relative, so it resolves from the folder holding the link:
        // app/current leads to app/versions/0.7.1 wherever the temporary folder is.
        ASSERT_TRUE(QFile::link(QStringLiteral("versions/0.7.1"), path("app/current")));

        release("0.8.0", "- Cópia mais rápida\n- Correções");
    }

    QString path(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }
    QString path(const QString &name) const { return dir.filePath(name); }

    // Packs a program tree for `version` with the release tool and serves what it wrote.
    void release(const QString &version, const QByteArray &notes = {}) {
        // Tree, notes and output carry the version in their names, so a test that packs several
        // releases does not mix their files.
        const QString tree = path("tree-" + version);
        write(tree + "/bin/tonikey", "#!/bin/sh\necho " + version.toUtf8() + "\n", true);
        write(tree + "/share/applications/tonikey.desktop", "[Desktop Entry]\n");
        QStringList args{"pack",
                         "--tree",
                         tree,
                         "--version",
                         version,
                         "--secret-key",
                         path("release.key"),
                         "--base-url",
                         server.url("/r"),
                         "--out",
                         path("out-" + version),
                         "--platform",
                         currentPlatform()};
        if (!notes.isEmpty()) {
            write(path("notes-" + version), notes);
            args << "--notes" << path("notes-" + version);
        }
        run(QStringLiteral(TONIKEY_RELEASE_TOOL), args);
        // Must match the name the release tool gives its output, tonikey-0.8.0-<platform>.tar.zst
        // for 0.8.0; with another name read() would give an empty archive.
        archiveName = QStringLiteral("tonikey-%1-%2.tar.zst").arg(version, currentPlatform());
        archive = read(path("out-" + version) + "/" + archiveName);
        manifest = read(path("out-" + version) + "/latest.json");
        // /r is the base URL passed to pack above, so the archive is served where the manifest
        // says it is.
        server.serve("/r/" + archiveName, {200, archive});
        server.serve("/latest.json", {200, manifest});
    }

    UpdaterConfig config() const {
        UpdaterConfig c;
        // the first endpoint is gone: the second one answers
        c.endpoints = {server.url("/old/latest.json"), server.url("/latest.json")};
        c.publicKey = publicKey;
        c.runningVersion = QStringLiteral("0.7.1");
        c.layout = InstallLayout(path("app"));
        c.transferTimeoutMs = 10000;
        return c;
    }

    std::pair<std::optional<UpdateInfo>, QString> check(Updater &updater) {
        std::pair<std::optional<UpdateInfo>, QString> answer;
        QEventLoop loop;
        // The loop is the context object, so the connection ends with it. A second check on the
        // same updater then cannot reach the local answer of the first.
        QObject::connect(&updater, &Updater::checkFinished, &loop,
                         [&](std::optional<UpdateInfo> info, QString error) {
                             answer = {info, error};
                             loop.quit();
                         });
        // Keeps a missing signal from hanging the test; the answer then stays empty in both
        // halves.
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        updater.checkUpdate();
        loop.exec();
        return answer;
    }

    // Needs no check() before it: installUpdate looks at the served manifest itself, which the
    // withdrawn release test relies on. Either installed or installFailed ends the wait, while
    // downloading may come many times before.
    InstallRun install(Updater &updater) {
        InstallRun result;
        QEventLoop loop;
        QObject::connect(&updater, &Updater::downloading, &loop, [&](qint64 done, qint64 total) {
            result.events << QStringLiteral("downloading");
            result.progress.emplace_back(done, total);
        });
        QObject::connect(&updater, &Updater::installing, &loop,
                         [&] { result.events << QStringLiteral("installing"); });
        QObject::connect(&updater, &Updater::installed, &loop, [&](QString program) {
            result.program = program;
            loop.quit();
        });
        QObject::connect(&updater, &Updater::installFailed, &loop, [&](QString error) {
            result.error = error;
            loop.quit();
        });
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        updater.installUpdate();
        loop.exec();
        return result;
    }

    // The running installation is exactly as it was before the call.
    void expectUnchanged() {
        const InstallLayout layout(path("app"));
        EXPECT_EQ(layout.currentVersion(), QStringLiteral("0.7.1"));
        // isSymLink() is also true for a link whose target is gone, so a dangling previous link is
        // noticed too.
        EXPECT_FALSE(QFileInfo(layout.previousLink()).isSymLink());
        // Hidden entries are listed as well, so a leftover staging folder with a leading dot makes
        // this fail.
        EXPECT_EQ(QDir(layout.versionsDir())
                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("0.7.1")});
        // Starting the launcher shows that the installation still runs, beyond the links having
        // the right names.
        EXPECT_EQ(run(layout.launcher(), {}).trimmed(), QStringLiteral("0.7.1"));
    }

    // A manifest for `version` whose archive and signature are given as they are.
    void serveRelease(const QString &version, const QByteArray &archiveBytes,
                      const QByteArray &signature, const QString &name) {
        // Bypasses the release tool, so version, name, bytes and signature may disagree with each
        // other. The version must still parse, because the result is dereferenced unchecked.
        Manifest m;
        m.version = *Version::parse(version);
        m.platforms.insert(currentPlatform(), {server.url("/r/" + name), signature});
        server.serve("/latest.json", {200, m.toJson()});
        server.serve("/r/" + name, {200, archiveBytes});
    }

    QByteArray signatureOf(const QByteArray &bytes, const QString &comment) const {
        // The signature is made over the finished prehash, not the raw bytes. It uses the
        // fixture's own key, so the updater accepts it and goes on to the archive's content.
        Prehash hash;
        hash.add(bytes);
        return sign(*SecretKey::parse(read(path("release.key"))), hash.finish(), comment,
                    QStringLiteral("test"));
    }

    QTemporaryDir dir;
    HttpServer server;
    QByteArray publicKey;
    // These three describe the latest release() call. After SetUp that is 0.8.0.
    QString archiveName;
    QByteArray archive;
    QByteArray manifest;
};

// A signed archive of the given entries: hostile content that passes the signature check.
QByteArray hostileArchive(const QString &file, const std::vector<std::pair<QByteArray, QByteArray>>
                                                   &entries /* path, link target or empty */) {
    ::archive *a = archive_write_new();
    // A zstd filter over the pax tar format gives the same .tar.zst kind of file as a release.
    archive_write_add_filter_zstd(a);
    archive_write_set_format_pax_restricted(a);
    archive_write_open_filename(a, QFile::encodeName(file).constData());
    for (const auto &[name, link] : entries) {
        archive_entry *entry = archive_entry_new();
        archive_entry_set_pathname(entry, name.constData());
        archive_entry_set_perm(entry, 0755);
        // An entry with a link target becomes a symbolic link and has no data; any other becomes a
        // regular file of three bytes.
        if (!link.isEmpty()) {
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_symlink(entry, link.constData());
            archive_write_header(a, entry);
        } else {
            archive_entry_set_filetype(entry, AE_IFREG);
            // The tar header records the size, so it is set before the header is written and has
            // to equal the bytes that follow.
            archive_entry_set_size(entry, 3);
            archive_write_header(a, entry);
            archive_write_data(a, "x\n\n", 3);
        }
        archive_entry_free(entry);
    }
    // Closing writes the end of the archive and flushes the compressor, so it must come before the
    // file is read back.
    archive_write_close(a);
    archive_write_free(a);
    return read(file);
}

} // namespace

TEST_F(UpdaterTest, AReleaseIsFoundDownloadedVerifiedInstalledAndStarted) {
    Updater updater(config());
    const auto [info, error] = check(updater);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->version, QStringLiteral("0.8.0"));
    EXPECT_EQ(info->currentVersion, QStringLiteral("0.7.1"));
    EXPECT_EQ(info->notes, QStringLiteral("- Cópia mais rápida\n- Correções"));
    EXPECT_TRUE(info->date);

    const InstallRun result = install(updater);
    ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    // At least one downloading report and the single installing one, which has to be last.
    ASSERT_GE(result.events.size(), 2);
    EXPECT_EQ(result.events.last(), QStringLiteral("installing"));
    EXPECT_EQ(result.events.count(QStringLiteral("installing")), 1);
    // Starting at 0 with a strict comparison rules out a report of zero bytes, a repeated count
    // and a step back; the last count must be the full archive size.
    qint64 last = 0;
    for (const auto &[done, total] : result.progress) {
        EXPECT_GT(done, last);
        EXPECT_EQ(total, archive.size());
        last = done;
    }
    EXPECT_EQ(last, archive.size());

    const InstallLayout layout(path("app"));
    EXPECT_EQ(result.program, layout.launcher());
    EXPECT_EQ(layout.currentVersion(), QStringLiteral("0.8.0"));
    EXPECT_TRUE(QFileInfo::exists(path("app/versions/0.7.1/bin/tonikey"))) << "kept for rollback";
    // The program reported is the launcher path, which prints 0.8.0 here and 0.7.1 after the
    // rollback below.
    EXPECT_EQ(run(result.program, {}).trimmed(), QStringLiteral("0.8.0"));
    EXPECT_EQ(
        QDir(layout.versionsDir())
            .entryList({QStringLiteral(".*")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList())
        << "no staging left";

    // the previous version can be gone back to
    QString rollbackError;
    ASSERT_TRUE(layout.rollback(&rollbackError)) << rollbackError.toStdString();
    EXPECT_EQ(run(layout.launcher(), {}).trimmed(), QStringLiteral("0.7.1"));
}

TEST_F(UpdaterTest, WithoutContentLengthTheTotalIsUnknownAndTheDownloadStillCompletes) {
    // Replaces the answer set up by release() at the same path, this time without a Content-Length
    // header.
    server.serve("/r/" + archiveName, {200, archive, false});
    Updater updater(config());
    const InstallRun result = install(updater);
    ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    ASSERT_FALSE(result.progress.empty());
    for (const auto &[done, total] : result.progress)
        EXPECT_EQ(total, -1);
    EXPECT_EQ(result.progress.back().first, archive.size());
    EXPECT_EQ(InstallLayout(path("app")).currentVersion(), QStringLiteral("0.8.0"));
}

TEST_F(UpdaterTest, NothingIsOfferedAtOrBelowTheRunningVersionOrWhenWithdrawn) {
    Updater updater(config());
    // The updater has now seen 0.8.0 on offer, so the installs below also show that an earlier
    // offer is not installed once the manifest has changed.
    ASSERT_TRUE(check(updater).first) << "0.8.0 is offered first";
    // Equal, one patch lower, and 0.1.9, which is older although its last number is higher: the
    // middle number, 1 against 7, decides first.
    for (const char *version : {"0.7.1", "0.7.0", "0.1.9"}) {
        release(QString::fromLatin1(version));
        const auto [info, error] = check(updater);
        EXPECT_FALSE(info) << version;
        // An empty error tells "nothing newer" apart from a failed check.
        EXPECT_TRUE(error.isEmpty()) << version << ": " << error.toStdString();
        // withdrawn between the check and the install
        const InstallRun result = install(updater);
        EXPECT_EQ(result.error, QStringLiteral("no update available")) << version;
        EXPECT_TRUE(result.events.isEmpty()) << version;
    }
    expectUnchanged();
}

TEST_F(UpdaterTest, TamperedOrMisdirectedReleasesInstallNothing) {
    QByteArray flipped = archive;
    // XOR with 0x20 always changes the byte and keeps the length, so neither the size nor the
    // transfer gives the change away.
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x20);
    const QByteArray signature =
        Manifest::parse(manifest)->platforms.value(currentPlatform()).signature;

    // The bytes, file name and version in this signature are all right; the key is the one thing
    // that differs.
    const KeyPair stranger = generateKeyPair();
    Prehash hash;
    hash.add(archive);
    const QByteArray strangersSignature =
        sign(stranger.secretKey, hash.finish(),
             QStringLiteral("file:%1\tversion:0.8.0").arg(archiveName), QStringLiteral("x"));

    ASSERT_EQ(QProcess::execute(QStringLiteral("minisign"),
                                {"-G", "-W", "-p", path("legacy.pub"), "-s", path("legacy.key")}),
              0);
    write(path("legacy-file"), archive);
    // The -l option signs the file itself instead of its prehash. minisign writes the result
    // beside the file as legacy-file.minisig, which the case list reads.
    ASSERT_EQ(QProcess::execute(QStringLiteral("minisign"),
                                {"-S", "-l", "-s", path("legacy.key"), "-m", path("legacy-file"),
                                 "-t", "file:" + archiveName + "\tversion:0.8.0"}),
              0);

    // Both archives start with an ordinary bin/tonikey, so the second entry is what gets them
    // refused.
    const QByteArray escaping = hostileArchive(
        path("escaping.tar.zst"), {{"bin/tonikey", {}}, {"../../outside-escaped", {}}});
    const QByteArray absoluteLink = hostileArchive(
        path("link.tar.zst"), {{"bin/tonikey", {}}, {"share/passwd", "/etc/passwd"}});
    const QString hostileComment = QStringLiteral("file:%1\tversion:0.8.0").arg(archiveName);

    struct Case {
        const char *what;
        QString version;
        QByteArray archive;
        QByteArray signature;
        QString name;
        const char *errorHas;
        // Makes the updater trust legacy.pub, so that the signature's form and not a foreign key
        // causes the refusal.
        bool legacyKey = false;
        // Bytes sent before the server cuts the transfer; -1 sends the whole archive.
        qint64 cutAfter = -1;
    };
    const std::vector<Case> cases = {
        {"a flipped byte", "0.8.0", flipped, signature, archiveName, "signature"},
        {"another key's signature", "0.8.0", archive, strangersSignature, archiveName, "signature"},
        {"a legacy signature", "0.8.0", archive, read(path("legacy-file.minisig")), archiveName,
         "signature", true},
        {"signed for another version", "0.8.1", archive, signature, archiveName, "signature"},
        {"signed under another name", "0.8.0", archive, signature, "tonikey-0.8.0-other.tar.zst",
         "signature"},
        {"a truncated download", "0.8.0", archive, signature, archiveName, "network", false,
         archive.size() / 3},
        {"an archive that writes outside", "0.8.0", escaping, signatureOf(escaping, hostileComment),
         archiveName, "leaves its folder"},
        {"an absolute link", "0.8.0", absoluteLink, signatureOf(absoluteLink, hostileComment),
         archiveName, "points outside"},
    };
    for (const Case &c : cases) {
        serveRelease(c.version, c.archive, c.signature, c.name);
        // Has to follow serveRelease(), whose complete answer at the same path it replaces.
        if (c.cutAfter >= 0)
            server.serve("/r/" + c.name, {200, c.archive, true, c.cutAfter});
        UpdaterConfig cfg = config();
        if (c.legacyKey)
            cfg.publicKey = read(path("legacy.pub"));
        Updater updater(cfg);
        const InstallRun result = install(updater);
        EXPECT_TRUE(result.program.isEmpty()) << c.what;
        EXPECT_TRUE(result.error.contains(QLatin1String(c.errorHas), Qt::CaseInsensitive))
            << c.what << ": " << result.error.toStdString();
        // Apart from the cut transfer, these cases fail after the download, so installing is
        // reported once even though nothing gets installed.
        if (c.cutAfter < 0) {
            EXPECT_EQ(result.events.count(QStringLiteral("installing")), 1) << c.what;
        }
        // The cases share one installation, so it is checked after each of them to name the case
        // that changed it.
        expectUnchanged();
        EXPECT_FALSE(QFileInfo::exists(path("outside-escaped"))) << c.what;
    }
}

TEST_F(UpdaterTest, UnreachableServersAndPackagedInstallsAreReportedNotInstalled) {
    UpdaterConfig unreachable = config();
    unreachable.endpoints = {QStringLiteral("http://127.0.0.1:9/latest.json")};
    Updater offline(unreachable);
    // The sole endpoint has no server of this test behind it, so the check must end in a network
    // error and not in "no update".
    const auto [none, networkError] = check(offline);
    EXPECT_FALSE(none);
    EXPECT_TRUE(networkError.contains(QLatin1String("network"))) << networkError.toStdString();

    UpdaterConfig packaged = config();
    packaged.layout.reset(); // a system package: checked and announced, never replaced
    Updater system(packaged);
    EXPECT_FALSE(system.canInstall());
    EXPECT_TRUE(check(system).first);
    // The same updater that just offered 0.8.0 must refuse to install it, with the fixed text for
    // managed installs.
    EXPECT_EQ(install(system).error, managedInstallError());
    expectUnchanged();
}
