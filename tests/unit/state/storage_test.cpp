#include "state/key_value_storage.h"
#include "state/persistent_storage.h"
#include "state/sqlite_storage.h"
#include "support/state_test_support.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace tonikey::state {
namespace {

using testing::rawValue;
using testing::TempStorageTest;

// The same behaviour from both areas: what the Stores rely on.
class StorageContract : public TempStorageTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        TempStorageTest::SetUp();
        if (GetParam())
            storage_ = openDb();
        else
            storage_ = std::make_unique<MemoryStorage>();
        ASSERT_TRUE(storage_);
    }

    KeyValueStorage &storage() { return *storage_; }

    std::unique_ptr<KeyValueStorage> storage_;
};

TEST_P(StorageContract, AbsentKeysHaveNoValueAndAnEmptyValueIsAValue) {
    EXPECT_FALSE(storage().get(QStringLiteral("cw.nothing")));
    ASSERT_TRUE(storage().set(QStringLiteral("cw.empty"), QByteArray()));
    const auto empty = storage().get(QStringLiteral("cw.empty"));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isEmpty());
}

TEST_P(StorageContract, SetReplacesAndRemoveForgets) {
    const QString key = QStringLiteral("cw.settings.v1");
    ASSERT_TRUE(storage().set(key, "{\"a\":1}"));
    ASSERT_TRUE(storage().set(key, "{\"a\":2}"));
    EXPECT_EQ(storage().get(key), QByteArray("{\"a\":2}"));
    EXPECT_EQ(storage().keys(), QStringList{key});
    ASSERT_TRUE(storage().remove(key));
    EXPECT_FALSE(storage().get(key));
    EXPECT_TRUE(storage().remove(key)) << "removing an absent key succeeds";
    EXPECT_EQ(storage().keys(), QStringList{});
}

TEST_P(StorageContract, KeepsUnicodeAndLargeValuesByteForByte) {
    const QByteArray unicode = QStringLiteral("{\"detail\":\"Lição · ✓ \U0001F4FB\"}").toUtf8();
    QByteArray large(300 * 1024, 'x');
    large[0] = '"';
    large[large.size() - 1] = '"';
    ASSERT_TRUE(storage().set(QStringLiteral("cw.ç"), unicode));
    ASSERT_TRUE(storage().set(QStringLiteral("cw.large"), large));
    EXPECT_EQ(storage().get(QStringLiteral("cw.ç")), unicode);
    EXPECT_EQ(storage().get(QStringLiteral("cw.large")), large);
}

TEST_P(StorageContract, ListsKeysInOrderAndRemovesSeveralAtOnce) {
    for (const char *key : {"cw.route", "another", "cw.exam.v1", "cw.install.id"})
        ASSERT_TRUE(storage().set(QString::fromLatin1(key), "1"));
    EXPECT_EQ(storage().keys(),
              (QStringList{QStringLiteral("another"), QStringLiteral("cw.exam.v1"),
                           QStringLiteral("cw.install.id"), QStringLiteral("cw.route")}));
    ASSERT_TRUE(storage().remove(QStringList{QStringLiteral("cw.route"), QStringLiteral("absent"),
                                             QStringLiteral("cw.exam.v1")}));
    EXPECT_EQ(storage().keys(),
              (QStringList{QStringLiteral("another"), QStringLiteral("cw.install.id")}));
    EXPECT_TRUE(storage().remove(QStringList{}));
}

TEST_P(StorageContract, RemoveLearnerDataKeepsTheInstallationIdAndForeignKeys) {
    for (const char *key : {"cw.settings.v1", "cw.progress.v1", "cw.route", "cw.exam.v1",
                            "cw.cert.theme", "cw.ranking.v1", "cw.nps.v1", "cw.install.id",
                            "cw.install.id.old", "other.app", "cw", "CW.upper"})
        ASSERT_TRUE(storage().set(QString::fromLatin1(key), "\"x\""));
    ASSERT_TRUE(removeLearnerData(storage()));
    EXPECT_EQ(storage().keys(),
              (QStringList{QStringLiteral("CW.upper"), QStringLiteral("cw"),
                           QStringLiteral("cw.install.id"), QStringLiteral("other.app")}));
}

INSTANTIATE_TEST_SUITE_P(Areas, StorageContract, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &area) {
                             return area.param ? "Sqlite" : "Memory";
                         });

TEST(MemoryStorage, IsPerRun) {
    MemoryStorage session;
    EXPECT_FALSE(session.isPersistent());
    session.set(QStringLiteral("cw.admin.key"), "\"k\"");
    MemoryStorage another;
    EXPECT_FALSE(another.get(QStringLiteral("cw.admin.key")));
}

using SqliteStorageTest = TempStorageTest;

TEST_F(SqliteStorageTest, ReopeningTheFileShowsTheData) {
    {
        auto storage = openDb();
        ASSERT_TRUE(storage->set(QStringLiteral("cw.settings.v1"), "{\"keyerWpm\":22}"));
        ASSERT_TRUE(storage->set(QStringLiteral("cw.route"), "{\"screen\":\"koch\"}"));
        ASSERT_TRUE(storage->remove(QStringLiteral("cw.route")));
    }
    auto reopened = openDb();
    EXPECT_TRUE(reopened->isPersistent());
    EXPECT_EQ(reopened->get(QStringLiteral("cw.settings.v1")), QByteArray("{\"keyerWpm\":22}"));
    EXPECT_FALSE(reopened->get(QStringLiteral("cw.route")));
}

TEST_F(SqliteStorageTest, ACommittedWriteIsInTheFileBeforeSetReturns) {
    auto storage = openDb();
    ASSERT_TRUE(storage->set(QStringLiteral("cw.progress.v1"), "{\"seconds\":5}"));
    // Another connection, as after a crash of this process, sees it at once.
    EXPECT_EQ(rawValue(dbPath(), QStringLiteral("cw.progress.v1")), QByteArray("{\"seconds\":5}"));
}

TEST_F(SqliteStorageTest, UsesTheWriteAheadLogAndTheDocumentedTable) {
    auto storage = openDb();
    ASSERT_TRUE(storage->set(QStringLiteral("k"), "v"));
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(dbPath().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt *statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)), "wal");
    sqlite3_finalize(statement);
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_schema WHERE name = 'kv'", -1,
                                 &statement, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)),
                 "CREATE TABLE kv(key TEXT PRIMARY KEY, value TEXT NOT NULL)");
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

TEST_F(SqliteStorageTest, CreatesMissingFolders) {
    const QString nested = path(QStringLiteral("a/b/c/storage.sqlite3"));
    QString error;
    auto storage = SqliteStorage::open(nested, &error);
    ASSERT_TRUE(storage) << error.toStdString();
    EXPECT_TRUE(storage->set(QStringLiteral("k"), "1"));
    EXPECT_TRUE(QFile::exists(nested));
}

TEST_F(SqliteStorageTest, OpeningFailuresSayWhyAndTheApplicationRunsOnMemory) {
    QFile garbage(path(QStringLiteral("garbage.sqlite3")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(8192, '\x5a'));
    garbage.close();
    QFile blocker(path(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ASSERT_TRUE(QDir(path(QString())).mkdir(QStringLiteral("folder.sqlite3")));

    struct Case {
        QString path;
        const char *cause;
        StorageFault fault;
    };
    const Case cases[] = {
        {path(QStringLiteral("garbage.sqlite3")), "not a database", StorageFault::Damaged},
        {path(QStringLiteral("folder.sqlite3")), "it is a folder", StorageFault::NotAFile},
        {path(QStringLiteral("blocker/storage.sqlite3")), "cannot be created",
         StorageFault::NotAFile},
        {QString(), "no path given", StorageFault::Other},
    };
    for (const Case &c : cases) {
        QString error;
        StorageFault fault = StorageFault::None;
        EXPECT_FALSE(SqliteStorage::open(c.path, &error, {}, &fault)) << c.cause;
        EXPECT_TRUE(error.contains(QLatin1StringView(c.cause))) << error.toStdString();
        EXPECT_EQ(fault, c.fault) << c.cause;

        // The application's storage: nothing read, so the records start from their defaults;
        // what the learner changes is held for this run and never claimed to be stored.
        PersistentStorage fallback(c.path);
        EXPECT_EQ(fallback.access(), PersistentStorage::Access::None) << c.cause;
        EXPECT_EQ(fallback.fault(), c.fault) << c.cause;
        EXPECT_EQ(fallback.detail(), error);
        EXPECT_FALSE(fallback.isPersistent());
        QByteArray value;
        EXPECT_EQ(fallback.read(QStringLiteral("cw.settings.v1"), value),
                  KeyValueStorage::ReadStatus::Failed);
        EXPECT_FALSE(fallback.set(QStringLiteral("cw.settings.v1"), "{}"));
        EXPECT_EQ(fallback.get(QStringLiteral("cw.settings.v1")), QByteArray("{}"));
        EXPECT_FALSE(fallback.retry()) << c.cause;
    }
    // The unreadable file is left exactly as it was, for whoever wants to recover it.
    ASSERT_TRUE(garbage.open(QIODevice::ReadOnly));
    EXPECT_EQ(garbage.readAll(), QByteArray(8192, '\x5a'));
}

TEST_F(SqliteStorageTest, TheApplicationStorageUsesTheFileWhenItCan) {
    PersistentStorage opened(dbPath());
    EXPECT_EQ(opened.fault(), StorageFault::None) << opened.detail().toStdString();
    EXPECT_EQ(opened.access(), PersistentStorage::Access::ReadWrite);
    EXPECT_TRUE(opened.isPersistent());
    EXPECT_TRUE(opened.set(QStringLiteral("cw.route"), "{}"));
    EXPECT_EQ(rawValue(dbPath(), QStringLiteral("cw.route")), QByteArray("{}"));
}

TEST_F(SqliteStorageTest, AnInMemoryDatabaseLeavesNothingOnTheDisk) {
    const QString before = QDir::currentPath();
    const QString work = path(QStringLiteral("cwd"));
    ASSERT_TRUE(QDir().mkpath(work));
    ASSERT_TRUE(QDir::setCurrent(work));
    {
        auto storage = SqliteStorage::open(QStringLiteral(":memory:"));
        ASSERT_TRUE(storage);
        EXPECT_TRUE(storage->set(QStringLiteral("cw.a"), "1"));
        EXPECT_EQ(storage->get(QStringLiteral("cw.a")), QByteArray("1"));
    }
    QDir::setCurrent(before);
    EXPECT_TRUE(
        QDir(work).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

TEST_F(SqliteStorageTest, AFailedWriteReportsThroughTheHandlerAndKeepsTheOldValue) {
    auto storage = openDb();
    ASSERT_TRUE(storage->set(QStringLiteral("cw.settings.v1"), "{\"old\":1}"));
    testing::refuseWritesOf(dbPath(), QStringLiteral("cw.settings.v1"));
    QStringList heard;
    storage->setErrorHandler([&](const QString &message) { heard.append(message); });

    EXPECT_FALSE(storage->set(QStringLiteral("cw.settings.v1"), "{\"new\":1}"));
    ASSERT_EQ(heard.size(), 1);
    EXPECT_EQ(heard.front(), storage->lastError());
    EXPECT_TRUE(heard.front().contains(QLatin1StringView("writing")))
        << heard.front().toStdString();
    EXPECT_TRUE(heard.front().contains(QLatin1StringView("refused by the test")));
    EXPECT_EQ(storage->get(QStringLiteral("cw.settings.v1")), QByteArray("{\"old\":1}"));

    // Other keys and later writes go on working.
    EXPECT_TRUE(storage->set(QStringLiteral("cw.route"), "{}"));
    EXPECT_EQ(heard.size(), 1);
}

TEST_F(SqliteStorageTest, RemovingSeveralKeysIsAllOrNothing) {
    auto storage = openDb();
    for (const char *key : {"cw.a", "cw.b", "cw.c"})
        ASSERT_TRUE(storage->set(QString::fromLatin1(key), "1"));
    testing::refuseWritesOf(dbPath(), QStringLiteral("cw.c"));

    EXPECT_FALSE(storage->remove(
        QStringList{QStringLiteral("cw.a"), QStringLiteral("cw.b"), QStringLiteral("cw.c")}));
    EXPECT_EQ(storage->keys(), (QStringList{QStringLiteral("cw.a"), QStringLiteral("cw.b"),
                                            QStringLiteral("cw.c")}));
    EXPECT_FALSE(removeLearnerData(*storage));
    EXPECT_EQ(storage->keys()->size(), 3);

    // The failed transaction was ended: the next one runs.
    EXPECT_TRUE(storage->remove(QStringList{QStringLiteral("cw.a"), QStringLiteral("cw.b")}));
    EXPECT_EQ(storage->keys(), QStringList{QStringLiteral("cw.c")});
}

} // namespace
} // namespace tonikey::state
