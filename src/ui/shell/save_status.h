#pragma once

#include "state/progress.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tonikey::ui {

// Whether the learner's last change to the progress record reached the storage. A refused write
// leaves the record current in memory; retry() writes it again.
class SaveStatus : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a view model")
    Q_PROPERTY(bool failed READ failed NOTIFY failedChanged)

public:
    using QObject::QObject;

    bool failed() const { return failed_; }
    // After a write to `store`: notes whether it reached the storage.
    void wrote(state::ProgressStore &store);
    Q_INVOKABLE void retry();

signals:
    void failedChanged();

private:
    state::ProgressStore *store_ = nullptr;
    bool failed_ = false;
};

} // namespace tonikey::ui
