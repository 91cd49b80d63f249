#pragma once

#include "base/listener_list.h"
#include "state/key_value_storage.h"
#include "state/progress.h"
#include "state/settings.h"

#include <functional>
#include <memory>

namespace tonikey::state {

// The learner's two records on one storage, created once per interface session, and the full
// reset that erases everything the learner made.
class LearnerState {
public:
    using ResetListener = std::function<void()>;

    // `storage` must outlive the object.
    explicit LearnerState(KeyValueStorage &storage);

    KeyValueStorage &storage() { return storage_; }
    SettingsStore &settings() { return *settings_; }
    ProgressStore &progress() { return *progress_; }

    // Removes every "cw." key except the installation identifier, in one transaction; then both
    // stores load their (now default) records again and notify, and every reset listener is
    // called in the order of subscription. That is the application's cue to rebuild the
    // interface session: everything else holding a record (route, exam) loads it anew, and with
    // `onboarded` false the welcome flow starts. When the storage refuses the removal nothing is
    // changed, no listener is called, and the result is false.
    bool resetEverything();

    // Both records loaded from the storage again, and notified (the file became readable).
    void reload();

    base::Subscription onResetEverything(ResetListener listener) {
        return resetListeners_.add(std::move(listener));
    }

private:
    KeyValueStorage &storage_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<ProgressStore> progress_;
    base::ListenerList<> resetListeners_;
};

} // namespace tonikey::state
