#pragma once

#include "state/key_value_storage.h"
#include "state/sqlite_storage.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sqlite3.h>

namespace tonikey::state::testing {

// A fresh folder for each test, holding the storage file under the name the application uses.
class TempStorageTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString dbPath() const { return dir_.filePath(QStringLiteral("storage.sqlite3")); }
    QString path(const QString &name) const { return dir_.filePath(name); }

    std::unique_ptr<SqliteStorage> openDb() {
        QString error;
        auto storage = SqliteStorage::open(dbPath(), &error);
        EXPECT_TRUE(storage) << error.toStdString();
        return storage;
    }

private:
    QTemporaryDir dir_;
};

// Reads one value straight from the file through a connection of its own, to see what is really
// stored, independently of the storage class.
inline std::optional<QByteArray> rawValue(const QString &dbPath, const QString &key) {
    sqlite3 *db = nullptr;
    std::optional<QByteArray> result;
    if (sqlite3_open_v2(dbPath.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &statement,
                               nullptr) == SQLITE_OK) {
            const QByteArray keyText = key.toUtf8();
            sqlite3_bind_text(statement, 1, keyText.constData(), int(keyText.size()),
                              SQLITE_TRANSIENT);
            if (sqlite3_step(statement) == SQLITE_ROW)
                result = QByteArray(static_cast<const char *>(sqlite3_column_blob(statement, 0)),
                                    sqlite3_column_bytes(statement, 0));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

// Makes the file refuse every insert, update or delete of `key`, as a full disk or a failing
// drive would, through triggers that abort the statement.
inline void refuseWritesOf(const QString &dbPath, const QString &key) {
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath.toUtf8().constData(), &db), SQLITE_OK);
    const QString quoted = QString(key).replace(QLatin1Char('\''), QStringLiteral("''"));
    const QString sql =
        QStringLiteral("CREATE TRIGGER refuse_insert BEFORE INSERT ON kv WHEN NEW.key = '%1' "
                       "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;"
                       "CREATE TRIGGER refuse_update BEFORE UPDATE ON kv WHEN OLD.key = '%1' "
                       "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;"
                       "CREATE TRIGGER refuse_delete BEFORE DELETE ON kv WHEN OLD.key = '%1' "
                       "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;")
            .arg(quoted);
    char *message = nullptr;
    const int result = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    EXPECT_EQ(result, SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

} // namespace tonikey::state::testing
