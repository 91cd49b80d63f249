#pragma once

#include "audio/audio_client.h"
#include "audio/tone_timeline.h"
#include "base/listener_list.h"
#include "keying/paddle_input.h"
#include "keying/paddles.h"
#include "state/key_value_storage.h"
#include "state/learner_state.h"
#include "state/persistent_storage.h"

#include <QObject>
#include <QPointer>
#include <memory>

class QWindow;

namespace tonikey::app {

// The keyer configuration the audio engine runs with, from the learner's settings.
audio::KeyerConfig keyerConfigOf(const state::Settings &settings);
bool sameKeyerConfig(const audio::KeyerConfig &a, const audio::KeyerConfig &b);

// The storage in that file, or one in memory (with the reason) when no file is given.
state::OpenedStorage openLearnerStorage(const QString &storageFile);

// Everything that lives for the whole run, below the views: the learner's storage and records,
// the audio engine's front, the shared tone timeline and the paddle keys. main() makes one,
// installs it on the window and hands it to the views.
class AppServices : public QObject {
    Q_OBJECT

public:
    struct Options {
        QString storageFile;                 // empty: nothing outlives the run
        audio::AudioClient *audio = nullptr; // none: an own client on the default device
    };

    explicit AppServices(const Options &options, QObject *parent = nullptr);
    // Over a storage the caller has opened (tools and tests hand in one filled with a profile).
    AppServices(state::OpenedStorage storage, audio::AudioClient *audio, QObject *parent = nullptr);
    ~AppServices() override;

    // Why the learner's data cannot be kept, or empty when it is stored as usual.
    QString storageError() const;
    // The learner's storage file; null when nothing outlives the run by design (no data folder).
    state::PersistentStorage *persistentStorage() const { return persistent_; }

    state::KeyValueStorage &storage() { return *storage_; }
    state::LearnerState &learner() { return *learner_; }
    audio::AudioClient &audio() { return *audio_; }
    audio::ToneTimeline &timeline() { return timeline_; }
    keying::Paddles &paddles() { return paddles_; }

    // Paddle keys on this window, before any view sees a key; the audio starts on the first key
    // or pointer press (sound may begin only after a gesture of the learner's).
    void installOn(QWindow *window);

signals:
    // The learner's records were loaded anew (a full reset erased them, or the storage file
    // became readable): the views are to be built anew.
    void sessionReset();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void sendKeyerConfig(bool always);

    QString storageError_; // as given with the storage; the file's own state once it is one
    std::unique_ptr<state::KeyValueStorage> storage_;
    state::PersistentStorage *persistent_ = nullptr; // storage_, when it is the file
    std::unique_ptr<state::LearnerState> learner_;
    std::unique_ptr<audio::AudioClient> ownAudio_;
    audio::AudioClient *audio_ = nullptr;
    audio::ToneTimeline timeline_;
    keying::Paddles paddles_;
    keying::PaddleInput paddleInput_;
    std::optional<audio::KeyerConfig> sentConfig_;
    base::Subscription settingsSubscription_;
    base::Subscription resetSubscription_;
    QPointer<QWindow> armedWindow_;
};

} // namespace tonikey::app
