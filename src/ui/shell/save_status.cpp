#include "ui/shell/save_status.h"

namespace tonikey::ui {

void SaveStatus::wrote(state::ProgressStore &store) {
    store_ = &store;
    const bool failed = !store.lastWriteSucceeded();
    if (failed == failed_)
        return;
    failed_ = failed;
    emit failedChanged();
}

void SaveStatus::retry() {
    if (!store_)
        return;
    store_->set(store_->get());
    wrote(*store_);
}

} // namespace tonikey::ui
