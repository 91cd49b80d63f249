#include "state/learner_state.h"

namespace tonikey::state {

LearnerState::LearnerState(KeyValueStorage &storage)
    : storage_(storage), settings_(makeSettingsStore(storage)),
      progress_(makeProgressStore(storage)) {}

bool LearnerState::resetEverything() {
    if (!removeLearnerData(storage_))
        return false;
    reload();
    resetListeners_.notify();
    return true;
}

void LearnerState::reload() {
    settings_->reload();
    progress_->reload();
}

} // namespace tonikey::state
