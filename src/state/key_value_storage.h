#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace tonikey::state {

// Why the storage refused an operation, as far as the learner can act on it.
enum class StorageFault {
    None,
    NoPermission, // the folder or the file may not be written (or read)
    DiskFull,
    InUse,    // another program holds the database's lock
    Damaged,  // the file is not a database, or its pages are broken
    NotAFile, // a folder (or something else) stands where the file should be
    Other,
};

// The fault's name for the log: "no permission", "disk full", "in use", ...
QLatin1StringView faultName(StorageFault fault);

// A key-value area of text records, each value the UTF-8 text stored under its key (for the
// learner's records, their JSON text). Implemented on an SQLite file for what lasts between runs
// and in memory for what lasts one run.
//
// Failures never throw: the call returns false (or no value), lastError() holds the message and
// the error handler, when set, hears it at once. Reads and writes are synchronous and meant for
// one thread.
class KeyValueStorage {
public:
    using ErrorHandler = std::function<void(const QString &message)>;

    KeyValueStorage() = default;
    KeyValueStorage(const KeyValueStorage &) = delete;
    KeyValueStorage &operator=(const KeyValueStorage &) = delete;
    virtual ~KeyValueStorage() = default;

    enum class ReadStatus { Found, Absent, Failed };

    // Puts the text stored under `key` into `value` when there is one. Failed is not Absent:
    // whoever would write defaults over an unreadable record needs to know the difference.
    virtual ReadStatus read(const QString &key, QByteArray &value) = 0;
    // The text stored under `key`; no value when there is none or when reading failed.
    std::optional<QByteArray> get(const QString &key) {
        QByteArray value;
        if (read(key, value) != ReadStatus::Found)
            return std::nullopt;
        return value;
    }
    // Stores `value` under `key` in one transaction, replacing what was there.
    virtual bool set(const QString &key, const QByteArray &value) = 0;
    // Removing a key that is absent succeeds.
    virtual bool remove(const QString &key) = 0;
    // Removes all of `keys` in one transaction: either every one goes or none does.
    virtual bool remove(const QStringList &keys) = 0;
    // Every stored key, in ascending order; no value when listing failed.
    virtual std::optional<QStringList> keys() = 0;

    // True when what is stored outlives the process.
    virtual bool isPersistent() const = 0;

    QString lastError() const { return lastError_; }
    StorageFault lastFault() const { return lastFault_; }
    void setErrorHandler(ErrorHandler handler) { errorHandler_ = std::move(handler); }

protected:
    // Records the failure, tells the handler and returns false, for `return fail(...)`.
    bool fail(const QString &message, StorageFault fault = StorageFault::Other);

private:
    QString lastError_;
    StorageFault lastFault_ = StorageFault::None;
    ErrorHandler errorHandler_;
};

// Storage that lasts as long as the object: the per-run session area.
class MemoryStorage final : public KeyValueStorage {
public:
    ReadStatus read(const QString &key, QByteArray &value) override;
    bool set(const QString &key, const QByteArray &value) override;
    bool remove(const QString &key) override;
    bool remove(const QStringList &keys) override;
    std::optional<QStringList> keys() override;
    bool isPersistent() const override { return false; }

private:
    QMap<QString, QByteArray> values_;
};

// A storage for the learner's records, and why it does not keep them when it does not.
struct OpenedStorage {
    std::unique_ptr<KeyValueStorage> storage; // never null
    // Empty while what is written is kept; otherwise why not.
    QString error;
};

// The learner's data is every key beginning with "cw.": all of it except the installation
// identifier, which survives a full reset.
inline constexpr QLatin1StringView learnerKeyPrefix{"cw."};
inline constexpr QLatin1StringView installIdKey{"cw.install.id"};

// Removes every learner key except the installation identifier, in one transaction. Keys outside
// "cw." stay.
bool removeLearnerData(KeyValueStorage &storage);

} // namespace tonikey::state
