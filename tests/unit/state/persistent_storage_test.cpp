// The application's storage when the file misbehaves: locked by another program, readable but
// not writable. Real SQLite connections hold the locks.
#include "state/learner_state.h"
#include "state/persistent_storage.h"
#include "support/state_test_support.h"
#include "support/wait_until.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace tonikey::state {
namespace {

using testing::rawValue;

// A second connection to the file, as another program would hold it.
class OtherConnection {
public:
    explicit OtherConnection(const QString &path) {
        // EXPECT is used because the fatal ASSERT macros cannot be used in a constructor.
        EXPECT_EQ(sqlite3_open(path.toUtf8().constData(), &db_), SQLITE_OK);
    }
    // A test may have closed the connection already. The handle is then null, which sqlite3_close
    // accepts as a no-op.
    ~OtherConnection() { close(); }
    void exec(const char *sql) {
        char *message = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, &message), SQLITE_OK)
            << sql << ": " << (message ? message : "");
        // SQLite allocates the message and the caller must free it; freeing null when there was no
        // error does nothing.
        sqlite3_free(message);
    }
    void close() {
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3 *db_ = nullptr;
};

// Each test starts from a file that already holds two records, a speed of 30 and a route of
// "livre". These values differ from the defaults and from what the tests write, so a check can
// tell where a value came from.
class PersistentStorageTest : public testing::TempStorageTest {
protected:
    void SetUp() override {
        TempStorageTest::SetUp();
        // The seeding storage is local and is destroyed when SetUp returns, before a test opens
        // the file its own way.
        auto seed = openDb();
        ASSERT_TRUE(seed);
        ASSERT_TRUE(seed->set(QStringLiteral("cw.settings.v1"), R"({"keyerWpm":30})"));
        ASSERT_TRUE(seed->set(QStringLiteral("cw.route"), R"({"screen":"livre"})"));
    }
};

TEST_F(PersistentStorageTest, AWriteRefusedByALockIsKeptShownAndWrittenOnceTheLockIsGone) {
    // The timed retry needs an event loop and so an application object. Qt keeps references to
    // argc and argv, so they are declared first and outlive it.
    int argc = 1;
    char name[] = "test";
    char *argv[] = {name};
    QCoreApplication app(argc, argv);

    PersistentStorage storage(dbPath());
    ASSERT_EQ(storage.fault(), StorageFault::None) << storage.detail().toStdString();
    QSignalSpy status(&storage, &PersistentStorage::statusChanged);
    auto settings = makeSettingsStore(storage);
    ASSERT_EQ(settings->value().keyerWpm, 30);

    OtherConnection other(dbPath());
    // The open transaction holds the write lock until COMMIT, so the next write is refused.
    other.exec("BEGIN EXCLUSIVE");
    updateSettings(*settings, [](Settings &s) { s.keyerWpm = 40; });
    EXPECT_EQ(storage.fault(), StorageFault::InUse);
    EXPECT_EQ(status.count(), 1);
    EXPECT_EQ(storage.pendingWrites(), 1);
    EXPECT_EQ(settings->value().keyerWpm, 40) << "the learner's choice stays on screen";
    // A store built anew on the same storage sees the waiting value of 40, although the file still
    // holds 30.
    EXPECT_EQ(makeSettingsStore(storage)->value().keyerWpm, 40) << "and reads back as chosen";
    EXPECT_TRUE(rawValue(dbPath(), QStringLiteral("cw.settings.v1"))->contains("30"));

    // A second change while the lock is held replaces the first one waiting.
    updateSettings(*settings, [](Settings &s) { s.toneHz = 700; });
    // Waiting writes are kept per key, so two changes to the settings record count as one.
    EXPECT_EQ(storage.pendingWrites(), 1);

    other.exec("COMMIT");
    // No call to retry() is made here: the storage's own timer must do it, and four intervals
    // leave room for a slow run.
    ASSERT_TRUE(test::waitUntil([&] { return storage.pendingWrites() == 0; },
                                4 * PersistentStorage::retryIntervalMs))
        << "written again by itself once the lock is let go";
    EXPECT_EQ(storage.fault(), StorageFault::None);
    // One signal for entering InUse and one for leaving it; the second refused write in between
    // adds none.
    EXPECT_EQ(status.count(), 2);
    const QByteArray stored = *rawValue(dbPath(), QStringLiteral("cw.settings.v1"));
    // The whole record is written, so the last waiting value carries both changes.
    EXPECT_TRUE(stored.contains("\"keyerWpm\":40") && stored.contains("\"toneHz\":700"))
        << stored.constData();
}

TEST_F(PersistentStorageTest, AFileHeldExclusivelyAtStartIsNotOverwrittenWhenItComesBack) {
    OtherConnection other(dbPath());
    // In this mode SQLite keeps its locks after a transaction ends, so the file comes free only
    // when the connection closes, not on a COMMIT.
    other.exec("PRAGMA locking_mode=EXCLUSIVE");
    other.exec("BEGIN EXCLUSIVE");

    PersistentStorage storage(dbPath());
    EXPECT_EQ(storage.access(), PersistentStorage::Access::None);
    EXPECT_EQ(storage.fault(), StorageFault::InUse);
    LearnerState learner(storage);
    EXPECT_EQ(learner.settings().value().keyerWpm, 15) << "nothing could be read: the defaults";
    // This change is made on top of defaults, not on the stored record. Writing it later would
    // replace the learner's real settings, which is what the checks after the retry guard against.
    updateSettings(learner.settings(), [](Settings &s) { s.keyerWpm = 20; });
    ASSERT_FALSE(storage.set(QStringLiteral("cw.route"), R"({"screen":"trilha"})"));
    // Nothing is stored under this key, so this write has nothing to overwrite and is the one that
    // must go through later.
    ASSERT_FALSE(storage.set(QStringLiteral("cw.exam.v1"), R"({"taken":1})"));
    EXPECT_FALSE(storage.retry()) << "still held";

    QSignalSpy readable(&storage, &PersistentStorage::recordsBecameReadable);
    other.close();
    ASSERT_TRUE(storage.retry());
    EXPECT_EQ(storage.access(), PersistentStorage::Access::ReadWrite);
    EXPECT_EQ(storage.fault(), StorageFault::None);
    // Access went from None to ReadWrite, so values loaded earlier are stale and users of the
    // storage are told once.
    EXPECT_EQ(readable.count(), 1);
    // The retry does not touch the stores by itself: the learner state must reload to drop its 20
    // and show the stored 30.
    learner.reload();
    EXPECT_EQ(learner.settings().value().keyerWpm, 30) << "the stored records show";
    EXPECT_EQ(rawValue(dbPath(), QStringLiteral("cw.route")), QByteArray(R"({"screen":"livre"})"))
        << "a record written over the defaults does not replace the stored one";
    EXPECT_EQ(rawValue(dbPath(), QStringLiteral("cw.exam.v1")), QByteArray(R"({"taken":1})"))
        << "one the file did not hold is written";
}

TEST_F(PersistentStorageTest, AFileThatCanOnlyBeReadShowsItsRecordsAndTakesTheChangesLater) {
    // A file that may not be written, even by the administrator who runs the tests.
    const auto immutable = [&](bool on) {
        // execute() gives the exit code, or a negative value if the program cannot be started, so
        // a missing chattr also counts as a failure.
        return QProcess::execute(QStringLiteral("chattr"),
                                 {on ? QStringLiteral("+i") : QStringLiteral("-i"), dbPath()}) == 0;
    };
    if (!immutable(true))
        GTEST_SKIP() << "chattr +i is not available here, so no file refuses writes";
    // Clears the attribute however the test ends, including an early return from a failed ASSERT.
    // Otherwise the temporary file could not be deleted.
    struct Mutable {
        std::function<bool(bool)> set;
        ~Mutable() { set(false); }
    } restore{immutable};

    // Opened only after the file is immutable, so that the storage has to settle for read access
    // at the start.
    PersistentStorage storage(dbPath());
    ASSERT_EQ(storage.access(), PersistentStorage::Access::ReadOnly)
        << storage.detail().toStdString();
    EXPECT_EQ(storage.fault(), StorageFault::NoPermission);
    LearnerState learner(storage);
    EXPECT_EQ(learner.settings().value().keyerWpm, 30);
    EXPECT_EQ(storage.keys(),
              (QStringList{QStringLiteral("cw.route"), QStringLiteral("cw.settings.v1")}));

    updateSettings(learner.settings(), [](Settings &s) { s.keyerWpm = 35; });
    // The store reports the failed write but keeps the new value, as it does under a lock.
    EXPECT_FALSE(learner.settings().lastWriteSucceeded());
    EXPECT_EQ(learner.settings().value().keyerWpm, 35);
    EXPECT_FALSE(learner.resetEverything()) << "nothing is erased on a file that cannot be written";
    EXPECT_FALSE(storage.retry());
    EXPECT_TRUE(rawValue(dbPath(), QStringLiteral("cw.settings.v1"))->contains("30"));

    // The guard clears the attribute a second time at the end, which changes nothing.
    ASSERT_TRUE(immutable(false));
    QSignalSpy readable(&storage, &PersistentStorage::recordsBecameReadable);
    ASSERT_TRUE(storage.retry()) << storage.detail().toStdString();
    EXPECT_EQ(readable.count(), 0) << "the records shown were the stored ones already";
    EXPECT_EQ(storage.pendingWrites(), 0);
    // Here the waiting write does replace the stored record, because the change was made on top of
    // records that had been read. With no read access at the start, the stored record wins
    // instead.
    EXPECT_TRUE(rawValue(dbPath(), QStringLiteral("cw.settings.v1"))->contains("\"keyerWpm\":35"));
}

} // namespace
} // namespace tonikey::state
