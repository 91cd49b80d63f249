#pragma once

#include "state/key_value_storage.h"
#include "state/sqlite_storage.h"

#include <QMap>
#include <QObject>
#include <QTimer>
#include <memory>

namespace tonikey::state {

// The learner's storage file as the application runs on it, whatever state the file is in.
//
// It opens the file for writing when it can, for reading only when that is all it can (a
// read-only folder, a full disk), and not at all when the file cannot be read. A write the file
// refuses is kept here, in memory, and read back from here: the value the learner chose stays
// what the views show, and it is written as soon as the file takes it again (by retry(), and by
// itself after a short wait while another program holds the lock or the disk is full).
//
// Statements wait at most a few milliseconds for another program's lock, so a lock held for
// seconds never stalls the thread that writes; the write is retried later instead.
class PersistentStorage final : public QObject, public KeyValueStorage {
    Q_OBJECT

public:
    enum class Access {
        ReadWrite,
        ReadOnly, // the records were read; nothing is written
        None,     // nothing could be read: the records start from their defaults
    };

    // How long a write waits for another program's lock, and how long until a refused write is
    // tried again by itself.
    static constexpr int busyTimeoutMs = 10;
    static constexpr int retryIntervalMs = 2000;

    // Opens the file at `path`; never fails, see access() and fault().
    explicit PersistentStorage(QString path, QObject *parent = nullptr);
    // Without a file at all (a data folder that cannot be made): everything stays in memory, and
    // `fault` says why.
    PersistentStorage(QString path, StorageFault fault, QString detail, QObject *parent = nullptr);
    ~PersistentStorage() override;

    ReadStatus read(const QString &key, QByteArray &value) override;
    bool set(const QString &key, const QByteArray &value) override;
    bool remove(const QString &key) override;
    bool remove(const QStringList &keys) override;
    std::optional<QStringList> keys() override;
    bool isPersistent() const override { return access_ == Access::ReadWrite; }

    const QString &path() const { return path_; }
    Access access() const { return access_; }
    // None while everything the learner changes is kept; otherwise why it is not.
    StorageFault fault() const { return fault_; }
    // The technical cause, for the log.
    const QString &detail() const { return detail_; }
    // Records waiting in memory for the file to take them.
    int pendingWrites() const { return int(pending_.size()); }

    // Opens the file again when it is not open for writing, then writes every waiting record.
    // Returns whether everything is kept again.
    bool retry();

signals:
    // fault() or access() changed.
    void statusChanged();
    // The file can be read now although it could not when the run started: whoever holds
    // records loads them again, so that the learner's stored progress shows.
    void recordsBecameReadable();

private:
    void open();
    bool flush();
    void setFault(StorageFault fault, const QString &detail);
    void scheduleRetry();

    QString path_;
    std::unique_ptr<SqliteStorage> file_;
    Access access_ = Access::None;
    StorageFault fault_ = StorageFault::None;
    QString detail_;
    QMap<QString, QByteArray> pending_;
    QTimer retryTimer_;
};

// The learner's storage file at `path` (see PersistentStorage), with why it does not keep what
// is written when it does not.
OpenedStorage openPersistentStorage(const QString &path);

} // namespace tonikey::state
