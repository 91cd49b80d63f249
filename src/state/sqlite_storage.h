#pragma once

#include "state/key_value_storage.h"

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace tonikey::state {

// The persistent key-value area: one SQLite file with the table
// kv(key TEXT PRIMARY KEY, value TEXT NOT NULL).
//
// Every write is one transaction, committed to the disk before it returns (write-ahead log,
// synchronous=FULL, and F_FULLFSYNC on macOS), so that a crash, a power cut or a kill at any
// moment leaves each key with either its old or its new value. Statements are prepared once.
struct SqliteOpenOptions {
    // Reads only, and never creates or changes anything on the disk: for a file that cannot be
    // written, so that the learner's records still show.
    bool readOnly = false;
    // How long a statement waits for another connection's lock before it fails as InUse.
    int busyTimeoutMs = 5000;
};

class SqliteStorage final : public KeyValueStorage {
public:
    using OpenOptions = SqliteOpenOptions;

    // Opens or creates the database at `path`, creating its folder when needed (":memory:" is a
    // private in-memory database). On failure returns null and, when given, sets `error` to a
    // message naming the file and the cause and `fault` to its kind.
    static std::unique_ptr<SqliteStorage> open(const QString &path, QString *error = nullptr,
                                               const OpenOptions &options = {},
                                               StorageFault *fault = nullptr);

    ~SqliteStorage() override;

    ReadStatus read(const QString &key, QByteArray &value) override;
    bool set(const QString &key, const QByteArray &value) override;
    bool remove(const QString &key) override;
    bool remove(const QStringList &keys) override;
    std::optional<QStringList> keys() override;
    bool isPersistent() const override { return true; }

    QString path() const { return path_; }
    bool isReadOnly() const { return readOnly_; }
    void setBusyTimeout(int milliseconds);

private:
    struct Statements;

    SqliteStorage(sqlite3 *db, QString path, bool readOnly);
    bool prepare(QString *error);
    bool run(sqlite3_stmt *statement, const char *what);
    bool failed(const char *what);
    QString message(const char *what) const;

    sqlite3 *db_ = nullptr;
    QString path_;
    bool readOnly_ = false;
    std::unique_ptr<Statements> statements_;
};

} // namespace tonikey::state
