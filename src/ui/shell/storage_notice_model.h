#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tonikey::state {
class PersistentStorage;
}

namespace tonikey::ui {

// The frame's notice that the learner's changes are not being kept: why, in one sentence, where,
// and a retry that opens the storage again and writes what waited. Shown for as long as the
// storage refuses anything; without a storage file (views built without the application) it
// never shows.
class StorageNoticeModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(Problem problem READ problem NOTIFY changed)
    Q_PROPERTY(bool recordsShown READ recordsShown NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString reason READ reason NOTIFY changed)
    Q_PROPERTY(QString folder READ folder CONSTANT)
    Q_PROPERTY(QString retryLabel READ retryLabel CONSTANT)

public:
    enum class Problem { None, NoPermission, DiskFull, InUse, Damaged, NotAFile, Other };
    Q_ENUM(Problem)

    // On the storage of the current session (AppSession::current()).
    explicit StorageNoticeModel(QObject *parent = nullptr);
    explicit StorageNoticeModel(state::PersistentStorage *storage, QObject *parent = nullptr);

    bool shown() const { return problem() != Problem::None; }
    Problem problem() const;
    // Whether the stored records could be read, so that what the learner sees is their own.
    bool recordsShown() const;
    QString title() const;
    // Why, and what it means for the records on screen.
    QString reason() const;
    // The data folder, as the learner would find it.
    QString folder() const;
    QString retryLabel() const;

    Q_INVOKABLE void retry();

signals:
    void changed();

private:
    QPointer<state::PersistentStorage> storage_;
};

} // namespace tonikey::ui
