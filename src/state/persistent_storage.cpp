#include "state/persistent_storage.h"

#include <algorithm>

namespace tonikey::state {

namespace {

// At start the window is not shown yet: wait out another program's commit rather than start
// without the learner's records.
constexpr int startBusyTimeoutMs = 500;

} // namespace

PersistentStorage::PersistentStorage(QString path, QObject *parent)
    : QObject(parent), path_(std::move(path)) {
    retryTimer_.setSingleShot(true);
    connect(&retryTimer_, &QTimer::timeout, this, [this] {
        if (access_ == Access::ReadWrite)
            flush();
    });
    open();
}

PersistentStorage::PersistentStorage(QString path, StorageFault fault, QString detail,
                                     QObject *parent)
    : QObject(parent), path_(std::move(path)), fault_(fault), detail_(std::move(detail)) {
    retryTimer_.setSingleShot(true);
}

PersistentStorage::~PersistentStorage() = default;

void PersistentStorage::open() {
    QString error;
    StorageFault fault = StorageFault::Other;
    file_ = SqliteStorage::open(path_, &error, {false, startBusyTimeoutMs}, &fault);
    if (file_) {
        file_->setBusyTimeout(busyTimeoutMs);
        access_ = Access::ReadWrite;
        return;
    }
    access_ = Access::None;
    fault_ = fault;
    detail_ = error;
    // Reading only may still work where writing does not; a damaged file or a folder in its
    // place cannot be read either way.
    if (fault == StorageFault::Damaged || fault == StorageFault::NotAFile)
        return;
    file_ = SqliteStorage::open(path_, nullptr, {true, startBusyTimeoutMs}, nullptr);
    if (file_) {
        file_->setBusyTimeout(busyTimeoutMs);
        access_ = Access::ReadOnly;
    }
}

KeyValueStorage::ReadStatus PersistentStorage::read(const QString &key, QByteArray &value) {
    const auto waiting = pending_.constFind(key);
    if (waiting != pending_.constEnd()) {
        value = *waiting;
        return ReadStatus::Found;
    }
    if (!file_) {
        fail(detail_, fault_);
        return ReadStatus::Failed;
    }
    const ReadStatus status = file_->read(key, value);
    if (status == ReadStatus::Failed)
        fail(file_->lastError(), file_->lastFault());
    return status;
}

bool PersistentStorage::set(const QString &key, const QByteArray &value) {
    pending_.insert(key, value);
    if (access_ != Access::ReadWrite)
        return fail(detail_, fault_);
    if (!file_->set(key, value)) {
        setFault(file_->lastFault(), file_->lastError());
        scheduleRetry();
        return fail(detail_, fault_);
    }
    pending_.remove(key);
    // The file takes writes again: whatever waited goes with this one.
    return flush();
}

bool PersistentStorage::remove(const QString &key) {
    return remove(QStringList{key});
}

bool PersistentStorage::remove(const QStringList &keys) {
    if (access_ != Access::ReadWrite)
        return fail(detail_, fault_);
    if (!file_->remove(keys)) {
        setFault(file_->lastFault(), file_->lastError());
        return fail(detail_, fault_);
    }
    for (const QString &key : keys)
        pending_.remove(key);
    return true;
}

std::optional<QStringList> PersistentStorage::keys() {
    if (!file_) {
        fail(detail_, fault_);
        return std::nullopt;
    }
    std::optional<QStringList> stored = file_->keys();
    if (!stored) {
        fail(file_->lastError(), file_->lastFault());
        return std::nullopt;
    }
    for (auto it = pending_.constBegin(); it != pending_.constEnd(); ++it) {
        if (!stored->contains(it.key()))
            stored->append(it.key());
    }
    std::sort(stored->begin(), stored->end());
    return stored;
}

OpenedStorage openPersistentStorage(const QString &path) {
    auto storage = std::make_unique<PersistentStorage>(path);
    QString error = storage->fault() == StorageFault::None ? QString() : storage->detail();
    return {std::move(storage), std::move(error)};
}

bool PersistentStorage::retry() {
    if (access_ != Access::ReadWrite) {
        const bool couldRead = access_ == Access::ReadOnly;
        QString error;
        StorageFault fault = StorageFault::Other;
        auto reopened = SqliteStorage::open(path_, &error, {false, busyTimeoutMs}, &fault);
        if (!reopened) {
            if (!couldRead && fault != StorageFault::Damaged && fault != StorageFault::NotAFile) {
                file_ = SqliteStorage::open(path_, nullptr, {true, busyTimeoutMs}, nullptr);
                if (file_) {
                    access_ = Access::ReadOnly;
                    setFault(fault, error);
                    emit statusChanged();
                    emit recordsBecameReadable();
                    return false;
                }
            }
            setFault(fault, error);
            return false;
        }
        if (!couldRead) {
            // What this run wrote without having read the file must not replace what the file
            // holds: the learner's stored records win, and they are loaded next.
            for (auto it = pending_.begin(); it != pending_.end();) {
                QByteArray stored;
                if (reopened->read(it.key(), stored) != ReadStatus::Absent)
                    it = pending_.erase(it);
                else
                    ++it;
            }
        }
        file_ = std::move(reopened);
        access_ = Access::ReadWrite;
        emit statusChanged();
        if (!couldRead)
            emit recordsBecameReadable();
    }
    return flush();
}

bool PersistentStorage::flush() {
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (!file_->set(it.key(), it.value())) {
            setFault(file_->lastFault(), file_->lastError());
            scheduleRetry();
            return fail(detail_, fault_);
        }
        it = pending_.erase(it);
    }
    setFault(StorageFault::None, QString());
    return true;
}

void PersistentStorage::setFault(StorageFault fault, const QString &detail) {
    detail_ = detail;
    if (fault == StorageFault::None)
        retryTimer_.stop();
    if (fault == fault_)
        return;
    fault_ = fault;
    emit statusChanged();
}

void PersistentStorage::scheduleRetry() {
    // A lock is let go and space is freed without the learner doing anything here.
    if (fault_ == StorageFault::InUse || fault_ == StorageFault::DiskFull)
        retryTimer_.start(retryIntervalMs);
}

} // namespace tonikey::state
