#pragma once

#include "base/listener_list.h"
#include "state/key_value_storage.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QString>
#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace tonikey::state {

// How a record type is read from its stored JSON object and written back as JSON text. By default
// the record provides both:
//
//     static Record fromJson(const QJsonObject &stored, const Record &defaults);
//     QByteArray toJson() const;
//
// fromJson builds the record that has every field of `defaults`, where each stored field of the
// right type takes the stored value; fields of the wrong type keep their default, and stored
// fields the record does not define are kept so that toJson writes them back.
template <typename Record> struct RecordCodec {
    static Record load(const QJsonObject &stored, const Record &defaults) {
        return Record::fromJson(stored, defaults);
    }
    static QByteArray save(const Record &record) { return record.toJson(); }
};

// One observable record bound to one storage key.
//
// Records are immutable values held by shared pointer: get() returns the identical pointer until
// the next set(), so that a view can tell "unchanged" by comparing pointers. Every set() writes
// the record's JSON text through to the storage at once and then calls every listener, in the
// order of subscription, synchronously, on every set, also when nothing changed.
//
// A failed write keeps the new record current (the application goes on, and the next write stores
// it again); the storage reports the failure through its error handler. When the stored text
// could not even be read, the Store starts from the defaults but never writes over that text:
// the learner's data stays in the file for the next run, and changes of this run stay in memory.
template <typename Record> class Store {
public:
    using Pointer = std::shared_ptr<const Record>;
    using Listener = std::function<void()>;

    // Loads the record under `key` once; nothing is written until the first set().
    Store(KeyValueStorage &storage, QString key, Pointer defaults)
        : storage_(storage), key_(std::move(key)),
          defaults_(defaults ? std::move(defaults) : std::make_shared<const Record>()),
          current_(load()) {}
    Store(KeyValueStorage &storage, QString key, Record defaults = Record{})
        : Store(storage, std::move(key), std::make_shared<const Record>(std::move(defaults))) {}

    Store(const Store &) = delete;
    Store &operator=(const Store &) = delete;

    const QString &key() const { return key_; }
    // The defaults record given at creation: what a reset installs. Never modified.
    const Pointer &defaults() const { return defaults_; }

    const Pointer &get() const { return current_; }
    const Record &value() const { return *current_; }

    // A null pointer stands for the defaults record.
    void set(Pointer record) {
        current_ = record ? std::move(record) : defaults_;
        lastWriteSucceeded_ =
            !readFailed_ && storage_.set(key_, RecordCodec<Record>::save(*current_));
        notify();
    }
    void set(Record record) { set(std::make_shared<const Record>(std::move(record))); }

    // `update` receives the current record and returns the new one, as a Record or a Pointer. It
    // always sees the latest record, so updates in a row never lose each other's changes.
    template <typename Update>
    requires std::invocable<Update &, const Record &>
    void set(Update &&update) {
        using Result = std::invoke_result_t<Update &, const Record &>;
        if constexpr (std::is_convertible_v<Result, Pointer>)
            set(Pointer(std::invoke(update, *current_)));
        else
            set(Record(std::invoke(update, *current_)));
    }

    base::Subscription subscribe(Listener listener) { return listeners_.add(std::move(listener)); }

    // Loads the record from the storage again, as at creation, and notifies: after the storage
    // was changed underneath (the full reset), every view sees what is stored now.
    void reload() {
        current_ = load();
        notify();
    }

    // Whether the last set() reached the storage.
    bool lastWriteSucceeded() const { return lastWriteSucceeded_; }
    // Whether the stored text could not be read at the last load, so that nothing is written.
    bool readFailed() const { return readFailed_; }

private:
    Pointer load() {
        QByteArray text;
        const KeyValueStorage::ReadStatus status = storage_.read(key_, text);
        readFailed_ = status == KeyValueStorage::ReadStatus::Failed;
        if (status != KeyValueStorage::ReadStatus::Found || text.isEmpty())
            return defaults_;
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(text, &error);
        // Text that is not a JSON object gives the defaults and stays stored until the next set()
        // replaces it.
        if (error.error != QJsonParseError::NoError || !document.isObject())
            return defaults_;
        return std::make_shared<const Record>(
            RecordCodec<Record>::load(document.object(), *defaults_));
    }

    void notify() { listeners_.notify(); }

    KeyValueStorage &storage_;
    QString key_;
    Pointer defaults_;
    bool readFailed_ = false; // set by load(), so declared before current_
    Pointer current_;
    base::ListenerList<> listeners_;
    bool lastWriteSucceeded_ = true;
};

} // namespace tonikey::state
