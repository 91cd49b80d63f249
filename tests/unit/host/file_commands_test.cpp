// The file and link commands against a temporary home with a real Downloads folder, a private
// D-Bus session bus with a file manager service of the test's own, and Qt's URL handlers
// standing in for the browser.

#include "host/file_commands.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <cstdio>
#include <gtest/gtest.h>
#include <signal.h>

using namespace tonikey::host;

namespace {

// Receives what the commands hand to the desktop.
class DesktopProbe : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    QStringList shownItems;
    QList<QUrl> openedUrls;

public slots:
    // The bus matches a call by interface name and argument types, so this slot takes a string
    // list and a second string, and the class info above supplies the interface. The URIs are
    // appended, so a call that should not have happened stays visible in the list.
    void ShowItems(const QStringList &uris, const QString &) { shownItems += uris; }
    void openUrl(const QUrl &url) { openedUrls += url; }
};

// Zero means that no daemon has been started. Teardown signals positive values alone, because kill
// with pid 0 would reach the whole process group of the test run.
int daemonPid = 0;
QGuiApplication *app = nullptr;

// A session bus of our own, so that no desktop on the machine running the tests is touched.
void startPrivateBus() {
    // With --fork the daemon detaches itself, so the pipe closes and pclose returns while the bus
    // goes on running. The two reads below expect the address on the first line and the pid on the
    // second.
    FILE *out = ::popen("dbus-daemon --session --fork --print-address=1 --print-pid=1", "r");
    // The ASSERT macros leave the function with a plain return, which is why this helper returns
    // void.
    ASSERT_NE(out, nullptr);
    char address[512] = {};
    char pid[32] = {};
    ASSERT_NE(std::fgets(address, sizeof address, out), nullptr) << "dbus-daemon did not start";
    ASSERT_NE(std::fgets(pid, sizeof pid, out), nullptr);
    ::pclose(out);
    daemonPid = QByteArray(pid).trimmed().toInt();
    // fgets keeps the newline, which would otherwise become part of the address. The variable has
    // to be set before the first use of the session bus, since Qt reads it when it connects.
    qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray(address).trimmed());
}

// One bus and one application serve the whole suite, while each test gets its own home folder and
// its own probe, so recorded calls and saved files do not leak from one test into the next.
class FileCommands : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The bus comes before the application object, so that whatever Qt opens on the session
        // bus while starting already goes to the private one.
        startPrivateBus();
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // QGuiApplication keeps references to argc and argv for its whole life, so they are static
        // and outlive this function.
        static int argc = 1;
        static char name[] = "host_tests";
        static char *argv[] = {name, nullptr};
        app = new QGuiApplication(argc, argv);
    }
    static void TearDownTestSuite() {
        // The application is destroyed while its bus is still running; the daemon is stopped
        // afterwards.
        delete app;
        app = nullptr;
        if (daemonPid > 0)
            ::kill(daemonPid, SIGTERM);
    }

    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        // Qt takes the home folder from HOME on Unix, so this line moves the default Downloads
        // path into the temporary folder.
        qputenv("HOME", QFile::encodeName(home.path()));
        // One test sets this variable, and the machine may have it set too. Without clearing it, a
        // user-dirs.dirs from elsewhere could decide where downloads go.
        qunsetenv("XDG_CONFIG_HOME");
        downloads = home.path() + QStringLiteral("/Downloads");
        // Qt finds the handler by its name, so openUrl must stay a slot. The https handler stands
        // for the browser and the file handler for opening a folder.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &probe, "openUrl");
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &probe, "openUrl");
    }
    void TearDown() override {
        // The handlers point at the probe, which dies with the fixture right after this, so they
        // are removed first.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    }

    static QByteArray contents(const QString &path) {
        QFile f(path);
        // A file that cannot be opened gives a marker text instead of an empty array, so it can't
        // pass for a file that was saved empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    QStringList downloadsEntries() const {
        // Qt leaves out dot files and links with a missing target by default; Hidden and System
        // bring them in, so leftovers of either sort are listed.
        return QDir(downloads).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir home;
    QString downloads;
    DesktopProbe probe;
};

TEST_F(FileCommands, NamesAreCheckedAndReducedToTheirLastComponent) {
    struct Case {
        QString requested;
        // Doubles as the switch between the two branches of the loop below.
        QString savedAs; // empty when refused
        const char *error;
    };
    // The limit is met exactly here: maxFileNameBytes - 4 letters plus the four of ".png". The
    // next name is one byte longer and is refused. All characters are ASCII, so characters and
    // bytes agree.
    const QString longName = QString(maxFileNameBytes - 4, u'x') + QStringLiteral(".png");
    const QString tooLong = QString(maxFileNameBytes - 3, u'x') + QStringLiteral(".png");
    // The table fixes which error wins. Control characters other than tab, and letters outside
    // ASCII, count as a missing name; a tab, a dot name, a leading dot or too many bytes count as
    // a bad one. Folders are stripped first, so "a/.." is judged as ".." and "docs/" as "docs".
    const Case cases[] = {
        {QString(), {}, command_errors::missingFileName},
        {QStringLiteral("a\nb.png"), {}, command_errors::missingFileName},
        {QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b.png"),
         {},
         command_errors::missingFileName},
        {QStringLiteral("bell\x07.png"), {}, command_errors::missingFileName},
        {QStringLiteral("Certificado João.png"), {}, command_errors::missingFileName},
        {QStringLiteral("tab\there.png"), {}, command_errors::badFileName},
        {QStringLiteral(".."), {}, command_errors::badFileName},
        {QStringLiteral("a/.."), {}, command_errors::badFileName},
        {QStringLiteral("."), {}, command_errors::badFileName},
        {QStringLiteral("/"), {}, command_errors::badFileName},
        {QStringLiteral(".bashrc"), {}, command_errors::badFileName},
        {QStringLiteral("dir/.hidden"), {}, command_errors::badFileName},
        {tooLong, {}, command_errors::badFileName},
        {longName, longName, ""},
        {QStringLiteral("a/b"), QStringLiteral("b"), ""},
        {QStringLiteral("a/b/c.png"), QStringLiteral("c.png"), ""},
        {QStringLiteral("/etc/passwd"), QStringLiteral("passwd"), ""},
        {QStringLiteral("../../escape.pdf"), QStringLiteral("escape.pdf"), ""},
        {QStringLiteral("docs/"), QStringLiteral("docs"), ""},
        {QStringLiteral("notes/./"), QStringLiteral("notes"), ""},
        {QStringLiteral("Certificado Tonikey - PY2ABC.pdf"),
         QStringLiteral("Certificado Tonikey - PY2ABC.pdf"), ""},
    };
    // All cases save into one folder, so the accepted names must differ from each other; a
    // repeated one would come back numbered, such as "b (2)", and fail the comparison.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.requested.toStdString());
        const CommandResult result = saveDownload(c.requested, "payload");
        if (c.savedAs.isEmpty()) {
            EXPECT_EQ(result.error, QString::fromLatin1(c.error));
            EXPECT_TRUE(result.value.isEmpty());
        } else {
            ASSERT_TRUE(result.ok()) << result.error.toStdString();
            EXPECT_EQ(result.value, downloads + u'/' + c.savedAs);
            EXPECT_EQ(contents(result.value), "payload");
        }
    }
    // Nothing landed outside the folder, and no temporary file is left behind.
    EXPECT_FALSE(QFile::exists(home.path() + QStringLiteral("/escape.pdf")));
    // Looking for a leading dot covers both hidden names that should have been refused and
    // dot-named temporary files.
    for (const QString &entry : downloadsEntries())
        EXPECT_FALSE(entry.startsWith(u'.')) << entry.toStdString();
}

TEST_F(FileCommands, TakenNamesAreNumberedAndNothingIsOverwritten) {
    ASSERT_TRUE(QDir().mkpath(downloads + QStringLiteral("/folder")));
    // QFile::exists follows links and reports false for this one, so a check for free names built
    // on it alone would take "dangling.txt" as available.
    ASSERT_TRUE(QFile::link(home.path() + QStringLiteral("/missing-target"),
                            downloads + QStringLiteral("/dangling.txt")));
    struct Case {
        QString name;
        // The number goes before the last extension only, so "a.b.c" becomes "a.b (2).c", and
        // counting begins at 2.
        QStringList expected; // three saves in a row
    };
    const Case cases[] = {
        {QStringLiteral("report.pdf"),
         {QStringLiteral("report.pdf"), QStringLiteral("report (2).pdf"),
          QStringLiteral("report (3).pdf")}},
        {QStringLiteral("a.b.c"),
         {QStringLiteral("a.b.c"), QStringLiteral("a.b (2).c"), QStringLiteral("a.b (3).c")}},
        {QStringLiteral("noext"),
         {QStringLiteral("noext"), QStringLiteral("noext (2)"), QStringLiteral("noext (3)")}},
        // A folder and a link whose target is missing both count as taken.
        {QStringLiteral("folder"),
         {QStringLiteral("folder (2)"), QStringLiteral("folder (3)"),
          QStringLiteral("folder (4)")}},
        {QStringLiteral("dangling.txt"),
         {QStringLiteral("dangling (2).txt"), QStringLiteral("dangling (3).txt"),
          QStringLiteral("dangling (4).txt")}},
    };
    for (const Case &c : cases) {
        for (int i = 0; i < 3; ++i) {
            // Each save gets its own body, for example "report.pdf0" and then "report.pdf1", so a
            // save that landed in an earlier file would show in the contents.
            const QByteArray body = c.name.toUtf8() + QByteArray::number(i);
            const CommandResult result = saveDownload(c.name, body);
            ASSERT_TRUE(result.ok()) << result.error.toStdString();
            EXPECT_EQ(result.value, downloads + u'/' + c.expected[i]);
            EXPECT_EQ(contents(result.value), body);
        }
        // The first file still holds what was written first.
        if (c.expected[0] == c.name) {
            // Runs just for names that were free at the start; "folder" and "dangling.txt" were
            // taken before the first save.
            EXPECT_EQ(contents(downloads + u'/' + c.name), c.name.toUtf8() + "0");
        }
    }
    // Writing through the dangling link would have created its target here.
    EXPECT_FALSE(QFile::exists(home.path() + QStringLiteral("/missing-target")));
}

TEST_F(FileCommands, DownloadsFolderFollowsTheUserDirectoriesAndIsCreated) {
    // No Downloads yet: created on the first save, an empty file included.
    CommandResult result = saveDownload(QStringLiteral("empty.bin"), QByteArray());
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_EQ(result.value, downloads + QStringLiteral("/empty.bin"));
    EXPECT_EQ(QFileInfo(result.value).size(), 0);

    const QString config = home.path() + QStringLiteral("/cfg");
    ASSERT_TRUE(QDir().mkpath(config));
    // The variable and the file change in the middle of the test and the next call must follow
    // them, so the folder can't be remembered from the first save.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    QFile dirs(config + QStringLiteral("/user-dirs.dirs"));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    // Besides the wanted entry the file holds a comment and another directory, which must be
    // passed over. The two hex bytes are "ê" in UTF-8, and the backslashes before the inner quotes
    // belong to the file's own escaping, so they are gone from the expected path.
    dirs.write("# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Mesa\"\n"
               "XDG_DOWNLOAD_DIR=\"$HOME/Transfer\xc3\xaancias/\\\"cw\\\"\"\n");
    // Closing flushes the text to disk; downloadsFolder reads the file by its path and would
    // otherwise miss it.
    dirs.close();
    const QString localised = home.path() + QStringLiteral("/Transferências/\"cw\"");
    EXPECT_EQ(downloadsFolder().value, localised);
    // Neither level of this path exists yet, so the save has to create both.
    result = saveDownload(QStringLiteral("x.png"), "png");
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_EQ(result.value, localised + QStringLiteral("/x.png"));

    // A user directory set to the home folder itself is not in use.
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The trailing slash makes this differ from the home path as text, yet it must still fall back
    // to Downloads.
    dirs.write("XDG_DOWNLOAD_DIR=\"$HOME/\"\n");
    dirs.close();
    EXPECT_EQ(downloadsFolder().value, downloads);

    // The folder cannot be made: the system's reason comes back.
    QFile blocker(home.path() + QStringLiteral("/blocked"));
    // A regular file in the place of a parent folder makes creating "blocked/Downloads" fail.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly | QIODevice::Truncate));
    dirs.write("XDG_DOWNLOAD_DIR=\"$HOME/blocked/Downloads\"\n");
    dirs.close();
    result = saveDownload(QStringLiteral("x.png"), "png");
    EXPECT_EQ(result.error, QStringLiteral("Not a directory"));
}

TEST_F(FileCommands, RevealShowsOnlyFilesSavedInThisRun) {
    // A second, named connection plays the file manager, so the call travels through the bus
    // daemon although both ends live in this process.
    auto fileManager = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "fm");
    ASSERT_TRUE(fileManager.isConnected());
    ASSERT_TRUE(fileManager.registerService(QStringLiteral("org.freedesktop.FileManager1")));
    ASSERT_TRUE(fileManager.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &probe,
                                           QDBusConnection::ExportAllSlots));

    const QString saved = saveDownload(QStringLiteral("cert.png"), "png").value;
    ASSERT_FALSE(saved.isEmpty());
    ASSERT_TRUE(QDir().mkpath(downloads));
    // This file lies in the right folder but was not written by saveDownload, so its location
    // alone must not be enough.
    QFile foreign(downloads + QStringLiteral("/foreign.png"));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.close();

    const QString refused = QString::fromLatin1(command_errors::notSavedByApp);
    // The second and third entries name the saved file itself in other spellings. They are refused
    // too: the path has to be given as saveDownload returned it.
    const QString notSaved[] = {
        foreign.fileName(),
        downloads + QStringLiteral("/../Downloads/cert.png"),
        QStringLiteral("Downloads/cert.png"),
        downloads,
        QStringLiteral("/etc/passwd"),
        QString(),
    };
    for (const QString &path : notSaved)
        EXPECT_EQ(revealPath(path).error, refused) << path.toStdString();

    EXPECT_TRUE(revealPath(saved).ok());
    // The probe's slot runs only when this thread handles events, so the check spins the event
    // loop until the call arrives. Exactly one entry also shows that none of the refused paths got
    // through.
    QTRY_COMPARE(probe.shownItems, QStringList{QUrl::fromLocalFile(saved).toString()});

    // Replaced by a link to elsewhere, or deleted: no longer what was saved.
    const QString linked = saveDownload(QStringLiteral("linked.png"), "png").value;
    // A path that was saved earlier is not enough by itself; what lies there now is looked at
    // again when it is revealed.
    ASSERT_TRUE(QFile::remove(linked));
    ASSERT_TRUE(QFile::link(QStringLiteral("/etc/passwd"), linked));
    EXPECT_EQ(revealPath(linked).error, refused);
    ASSERT_TRUE(QFile::remove(saved));
    EXPECT_EQ(revealPath(saved).error, refused);

    // The name is given back because the next test requires that no file manager is registered on
    // the shared bus.
    fileManager.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
    QDBusConnection::disconnectFromBus("fm");
}

TEST_F(FileCommands, RevealOpensTheFolderWhenNoFileManagerAnswers) {
    ASSERT_FALSE(QDBusConnection::sessionBus().interface()->isServiceRegistered(
        QStringLiteral("org.freedesktop.FileManager1")));
    const QString saved = saveDownload(QStringLiteral("alone.pdf"), "%PDF").value;
    ASSERT_TRUE(revealPath(saved).ok());
    // Without a file manager the folder is opened, not the file, so the PDF is not launched in a
    // viewer.
    QTRY_COMPARE(probe.openedUrls, QList<QUrl>{QUrl::fromLocalFile(downloads)});
}

TEST_F(FileCommands, OnlyHttpsLinksAreOpened) {
    // The scheme has to be written in lower case, a host must be present, and blanks or line
    // breaks are refused instead of being trimmed or encoded.
    const QString refused[] = {
        QStringLiteral("http://tonikey.example/"),
        QStringLiteral("HTTPS://tonikey.example/"),
        QStringLiteral("Https://tonikey.example/"),
        QStringLiteral("javascript:alert(1)"),
        QStringLiteral("file:///etc/passwd"),
        QStringLiteral(" https://tonikey.example/"),
        QStringLiteral("https://"),
        QStringLiteral("https:///path-only"),
        QStringLiteral("https://tonikey.example/a b"),
        QStringLiteral("https://tonikey.example/\n"),
        QStringLiteral("https://[::1"),
        QStringLiteral("https//tonikey.example/"),
        QString(),
    };
    for (const QString &url : refused)
        EXPECT_EQ(openUrl(url).error, QString::fromLatin1(command_errors::onlyHttps))
            << url.toStdString();
    EXPECT_TRUE(probe.openedUrls.isEmpty());

    const QString good = QStringLiteral("https://tonikey.example/apoio?de=app#pix");
    EXPECT_TRUE(openUrl(good).ok());
    // The handler runs directly in this thread, so no waiting is needed. Query and fragment must
    // arrive unchanged.
    EXPECT_EQ(probe.openedUrls, QList<QUrl>{QUrl(good)});
}

// These are plain string functions, so the test does without the fixture, its bus and its home
// folder.
TEST(FileNameCleaning, KeepsBaseLettersAndTheAllowedSet) {
    // Accented letters lose their accent, and characters outside the set vanish without leaving a
    // blank, so "PY2/ABC" becomes "PY2ABC". Runs of blanks and tabs shrink to one space and the
    // ends are trimmed. Dots stay, which turns "../../etc" into "....etc".
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("Certificado Tonikey - João Conceição"),
         QStringLiteral("Certificado Tonikey - Joao Conceicao")},
        {QStringLiteral("  PY2/ABC   <SK>\t!  .png "), QStringLiteral("PY2ABC SK .png")},
        {QStringLiteral("../../etc"), QStringLiteral("....etc")},
        {QStringLiteral("???"), QString()},
    };
    for (const auto &[raw, clean] : cases)
        EXPECT_EQ(cleanFileName(raw), clean) << raw.toStdString();
    // What cleaning leaves empty is refused by the save.
    EXPECT_EQ(fileNamePart(cleanFileName(QStringLiteral("???"))).error,
              QString::fromLatin1(command_errors::missingFileName));
}

} // namespace

#include "file_commands_test.moc"
