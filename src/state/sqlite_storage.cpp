#include "state/sqlite_storage.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <cerrno>
#include <climits>
#include <sqlite3.h>
#include <vector>

namespace tonikey::state {

namespace {

// Settings of the connection, applied at every opening (none of them is stored in the file
// except the journal mode).
constexpr const char *connectionSetup[] = {
    // Readers never block the writer, and a commit appends to the log instead of rewriting pages.
    // Where the file system cannot share the log's index the file keeps its rollback journal,
    // which is as safe, only slower.
    "PRAGMA journal_mode=WAL",
    // A commit returns only once the log is on the disk: a committed change survives a power cut.
    "PRAGMA synchronous=FULL",
#ifdef __APPLE__
    // fsync on macOS does not flush the drive's cache; F_FULLFSYNC does.
    "PRAGMA fullfsync=ON",
    "PRAGMA checkpoint_fullfsync=ON",
#endif
    // The log is checkpointed every 1000 pages; keep the file from staying large afterwards.
    "PRAGMA journal_size_limit=4194304",
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value TEXT NOT NULL)",
};

QString sqliteMessage(sqlite3 *db) {
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

struct StatementDeleter {
    void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Binds UTF-8 text that the caller keeps alive until the statement is reset.
bool bindText(sqlite3_stmt *statement, int index, const QByteArray &text) {
    if (text.size() > INT_MAX)
        return false;
    return sqlite3_bind_text(statement, index, text.constData(), static_cast<int>(text.size()),
                             SQLITE_STATIC) == SQLITE_OK;
}

// Puts a statement back for its next use, whatever happened to it.
struct ResetOnExit {
    sqlite3_stmt *statement;
    ~ResetOnExit() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

} // namespace

struct SqliteStorage::Statements {
    Statement get;
    Statement set;
    Statement remove;
    Statement keys;
    Statement begin;
    Statement commit;
    Statement rollback;
};

namespace {

StorageFault faultOf(sqlite3 *db) {
    if (!db)
        return StorageFault::Other;
    switch (sqlite3_extended_errcode(db) & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return StorageFault::InUse;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return StorageFault::Damaged;
    case SQLITE_FULL:
        return StorageFault::DiskFull;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return StorageFault::NoPermission;
    default:
        break;
    }
    // Input and output errors carry the cause in the system's error number.
    switch (sqlite3_system_errno(db)) {
    case ENOSPC:
    case EDQUOT:
        return StorageFault::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
        return StorageFault::NoPermission;
    default:
        return StorageFault::Other;
    }
}

// A URI naming the file, so that query parameters can be added; every character the URI syntax
// reserves is escaped.
QByteArray fileUri(const QString &path, const char *parameters) {
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded() + '?' + parameters;
}

} // namespace

std::unique_ptr<SqliteStorage> SqliteStorage::open(const QString &path, QString *error,
                                                   const OpenOptions &options,
                                                   StorageFault *fault) {
    const auto failWith = [&](const QString &cause,
                              StorageFault kind) -> std::unique_ptr<SqliteStorage> {
        if (error)
            *error = QStringLiteral("Cannot open the storage file %1: %2")
                         .arg(QDir::toNativeSeparators(path), cause);
        if (fault)
            *fault = kind;
        return nullptr;
    };

    if (path.isEmpty())
        return failWith(QStringLiteral("no path given"), StorageFault::Other);
    const bool inMemory = path == QLatin1StringView(":memory:");
    if (!inMemory) {
        const QFileInfo file(path);
        if (!options.readOnly && !QDir().mkpath(file.absolutePath())) {
            // A file where a folder of the path should be, or a folder that may not be written.
            QFileInfo existing(file.absolutePath());
            while (!existing.exists() && !existing.isRoot())
                existing = QFileInfo(existing.absolutePath());
            return failWith(QStringLiteral("the folder %1 cannot be created")
                                .arg(QDir::toNativeSeparators(file.absolutePath())),
                            existing.isDir() ? StorageFault::NoPermission : StorageFault::NotAFile);
        }
        if (file.isDir())
            return failWith(QStringLiteral("it is a folder"), StorageFault::NotAFile);
        if (file.exists() && !file.isFile())
            return failWith(QStringLiteral("it is not a regular file"), StorageFault::NotAFile);
    }

    // Read-only: the file as it is, with its write-ahead log when there is one. Where even the
    // log's index cannot be made (a read-only folder, a full disk), the file is read as
    // immutable, without locks; never where another program holds the lock, since it may be
    // writing.
    std::vector<QByteArray> attempts;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (inMemory) {
        attempts.push_back(QByteArrayLiteral(":memory:"));
    } else if (options.readOnly) {
        flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        attempts.push_back(fileUri(path, "mode=ro"));
        attempts.push_back(fileUri(path, "immutable=1"));
    } else {
        attempts.push_back(path.toUtf8());
    }

    QString cause;
    StorageFault kind = StorageFault::Other;
    for (const QByteArray &name : attempts) {
        sqlite3 *db = nullptr;
        if (sqlite3_open_v2(name.constData(), &db, flags, nullptr) != SQLITE_OK) {
            cause = sqliteMessage(db);
            kind = faultOf(db);
            sqlite3_close(db);
            continue;
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, options.busyTimeoutMs);
        // SQLite opens a file it may not write for reading only, and says so only at the first
        // write; asked to write, say it now.
        if (!options.readOnly && !inMemory && sqlite3_db_readonly(db, "main") == 1) {
            sqlite3_close(db);
            return failWith(QStringLiteral("the file may not be written"),
                            StorageFault::NoPermission);
        }

        bool ready = true;
        if (!options.readOnly) {
            for (const char *sql : connectionSetup) {
                if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
                    ready = false;
                    break;
                }
            }
        }

        // A damaged file would fail later, one key at a time; say so now, and leave the file as
        // it is so that nothing in it is lost.
        QString checkResult;
        if (ready) {
            sqlite3_stmt *check = nullptr;
            if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
                sqlite3_step(check) == SQLITE_ROW) {
                checkResult = QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(check, 0)));
            } else {
                ready = false;
            }
            sqlite3_finalize(check);
        }
        if (!ready) {
            cause = sqliteMessage(db);
            kind = faultOf(db);
            sqlite3_close(db);
            if (kind == StorageFault::InUse || kind == StorageFault::Damaged)
                break;
            continue;
        }
        if (checkResult != QLatin1StringView("ok")) {
            sqlite3_close(db);
            return failWith(QStringLiteral("the database is damaged (%1)").arg(checkResult),
                            StorageFault::Damaged);
        }

        std::unique_ptr<SqliteStorage> storage(new SqliteStorage(db, path, options.readOnly));
        if (!storage->prepare(&cause))
            return failWith(cause, faultOf(db));
        if (fault)
            *fault = StorageFault::None;
        return storage;
    }
    return failWith(cause, kind);
}

SqliteStorage::SqliteStorage(sqlite3 *db, QString path, bool readOnly)
    : db_(db), path_(std::move(path)), readOnly_(readOnly),
      statements_(std::make_unique<Statements>()) {}

SqliteStorage::~SqliteStorage() {
    statements_.reset();
    // The last connection to close checkpoints the log into the database and removes it.
    sqlite3_close(db_);
}

void SqliteStorage::setBusyTimeout(int milliseconds) {
    sqlite3_busy_timeout(db_, milliseconds);
}

bool SqliteStorage::prepare(QString *error) {
    const auto make = [&](Statement &target, const char *sql) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
            SQLITE_OK) {
            *error = sqliteMessage(db_);
            return false;
        }
        target.reset(statement);
        return true;
    };
    Statements &s = *statements_;
    return make(s.get, "SELECT value FROM kv WHERE key = ?1") &&
           make(s.set, "INSERT INTO kv(key, value) VALUES(?1, ?2) "
                       "ON CONFLICT(key) DO UPDATE SET value = excluded.value") &&
           make(s.remove, "DELETE FROM kv WHERE key = ?1") &&
           make(s.keys, "SELECT key FROM kv ORDER BY key") && make(s.begin, "BEGIN IMMEDIATE") &&
           make(s.commit, "COMMIT") && make(s.rollback, "ROLLBACK");
}

QString SqliteStorage::message(const char *what) const {
    return QStringLiteral("Storage file %1: %2 failed: %3")
        .arg(QDir::toNativeSeparators(path_), QLatin1StringView(what), sqliteMessage(db_));
}

bool SqliteStorage::failed(const char *what) {
    return fail(message(what), faultOf(db_));
}

bool SqliteStorage::run(sqlite3_stmt *statement, const char *what) {
    const ResetOnExit reset{statement};
    const int result = sqlite3_step(statement);
    if (result != SQLITE_DONE)
        return failed(what);
    return true;
}

KeyValueStorage::ReadStatus SqliteStorage::read(const QString &key, QByteArray &value) {
    sqlite3_stmt *statement = statements_->get.get();
    const ResetOnExit reset{statement};
    const QByteArray keyText = key.toUtf8();
    if (!bindText(statement, 1, keyText)) {
        failed("reading");
        return ReadStatus::Failed;
    }
    switch (sqlite3_step(statement)) {
    case SQLITE_ROW: {
        const auto *text = static_cast<const char *>(sqlite3_column_blob(statement, 0));
        value = text ? QByteArray(text, sqlite3_column_bytes(statement, 0)) : QByteArray();
        return ReadStatus::Found;
    }
    case SQLITE_DONE:
        return ReadStatus::Absent;
    default:
        failed("reading");
        return ReadStatus::Failed;
    }
}

bool SqliteStorage::set(const QString &key, const QByteArray &value) {
    sqlite3_stmt *statement = statements_->set.get();
    const QByteArray keyText = key.toUtf8();
    if (!bindText(statement, 1, keyText) || !bindText(statement, 2, value)) {
        sqlite3_clear_bindings(statement);
        return failed("writing");
    }
    // A single statement outside BEGIN is its own transaction, committed before step returns.
    return run(statement, "writing");
}

bool SqliteStorage::remove(const QString &key) {
    sqlite3_stmt *statement = statements_->remove.get();
    const QByteArray keyText = key.toUtf8();
    if (!bindText(statement, 1, keyText)) {
        sqlite3_clear_bindings(statement);
        return failed("removing");
    }
    return run(statement, "removing");
}

bool SqliteStorage::remove(const QStringList &keys) {
    if (keys.isEmpty())
        return true;
    if (!run(statements_->begin.get(), "starting a transaction"))
        return false;
    sqlite3_stmt *statement = statements_->remove.get();
    bool removed = true;
    for (const QString &key : keys) {
        const QByteArray keyText = key.toUtf8();
        if (!bindText(statement, 1, keyText)) {
            sqlite3_clear_bindings(statement);
            removed = failed("removing");
        } else {
            removed = run(statement, "removing");
        }
        if (!removed)
            break;
    }
    if (removed && run(statements_->commit.get(), "committing"))
        return true;
    // A failed COMMIT may leave the transaction open; end it so that later writes can run, and
    // keep the first error as the one reported.
    if (!sqlite3_get_autocommit(db_)) {
        const ResetOnExit reset{statements_->rollback.get()};
        sqlite3_step(statements_->rollback.get());
    }
    return false;
}

std::optional<QStringList> SqliteStorage::keys() {
    sqlite3_stmt *statement = statements_->keys.get();
    const ResetOnExit reset{statement};
    QStringList result;
    int step;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto *text = static_cast<const char *>(sqlite3_column_blob(statement, 0));
        result.append(QString::fromUtf8(text, sqlite3_column_bytes(statement, 0)));
    }
    if (step != SQLITE_DONE) {
        failed("listing the keys");
        return std::nullopt;
    }
    return result;
}

} // namespace tonikey::state
