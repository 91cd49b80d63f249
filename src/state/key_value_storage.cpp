#include "state/key_value_storage.h"

namespace tonikey::state {

QLatin1StringView faultName(StorageFault fault) {
    switch (fault) {
    case StorageFault::None:
        return QLatin1StringView("none");
    case StorageFault::NoPermission:
        return QLatin1StringView("no permission");
    case StorageFault::DiskFull:
        return QLatin1StringView("disk full");
    case StorageFault::InUse:
        return QLatin1StringView("in use");
    case StorageFault::Damaged:
        return QLatin1StringView("damaged");
    case StorageFault::NotAFile:
        return QLatin1StringView("not a file");
    case StorageFault::Other:
        break;
    }
    return QLatin1StringView("other");
}

bool KeyValueStorage::fail(const QString &message, StorageFault fault) {
    lastError_ = message;
    lastFault_ = fault;
    if (errorHandler_)
        errorHandler_(message);
    return false;
}

KeyValueStorage::ReadStatus MemoryStorage::read(const QString &key, QByteArray &value) {
    const auto it = values_.constFind(key);
    if (it == values_.constEnd())
        return ReadStatus::Absent;
    value = *it;
    return ReadStatus::Found;
}

bool MemoryStorage::set(const QString &key, const QByteArray &value) {
    values_.insert(key, value);
    return true;
}

bool MemoryStorage::remove(const QString &key) {
    values_.remove(key);
    return true;
}

bool MemoryStorage::remove(const QStringList &keys) {
    for (const QString &key : keys)
        values_.remove(key);
    return true;
}

std::optional<QStringList> MemoryStorage::keys() {
    return values_.keys();
}

bool removeLearnerData(KeyValueStorage &storage) {
    const std::optional<QStringList> keys = storage.keys();
    if (!keys)
        return false;
    QStringList doomed;
    for (const QString &key : *keys) {
        if (key.startsWith(learnerKeyPrefix) && key != installIdKey)
            doomed.append(key);
    }
    return storage.remove(doomed);
}

} // namespace tonikey::state
