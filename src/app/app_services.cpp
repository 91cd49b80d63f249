/*
 * Wires the learner's storage and settings to the audio engine and the paddle keys. Settings flow
 * to the engine as a keyer configuration, while paddle changes go straight to the audio client
 * with their time. A reset, or stored records becoming readable, releases the paddles, resends the
 * configuration and only then tells the views to rebuild.
 */
#include "app/app_services.h"

#include <QEvent>
#include <QWindow>
#include <cstdio>

namespace tonikey::app {

audio::KeyerConfig keyerConfigOf(const state::Settings &s) {
    audio::KeyerConfig config;
    config.wpm = s.keyerWpm;
    // Values other than A or S, an empty one included, fall back to mode B.
    config.mode = s.mode == QLatin1String("A") ? 'A' : s.mode == QLatin1String("S") ? 'S' : 'B';
    config.charGapUnits = s.charGapUnits;
    config.wordGapUnits = s.wordGapUnits;
    config.toneHz = s.toneHz;
    config.volume = s.volume;
    return config;
}

// Decides whether a settings change reaches the engine, so a field filled in keyerConfigOf() must
// be compared here too, or a change to it alone would not be sent.
bool sameKeyerConfig(const audio::KeyerConfig &a, const audio::KeyerConfig &b) {
    return a.wpm == b.wpm && a.mode == b.mode && a.charGapUnits == b.charGapUnits &&
           a.wordGapUnits == b.wordGapUnits && a.toneHz == b.toneHz && a.volume == b.volume;
}

state::OpenedStorage openLearnerStorage(const QString &storageFile) {
    if (storageFile.isEmpty())
        return {std::make_unique<state::MemoryStorage>(), QStringLiteral("no data folder")};
    return state::openPersistentStorage(storageFile);
}

AppServices::AppServices(const Options &options, QObject *parent)
    : AppServices(openLearnerStorage(options.storageFile), options.audio, parent) {}

// Members are built in the order the header declares them: storage_ before the learner state that
// works on it, and ownAudio_ before audio_, which points to it when the caller passes no client. A
// passed client stays the caller's and must live as long as this object uses it.
AppServices::AppServices(state::OpenedStorage storage, audio::AudioClient *audio, QObject *parent)
    : QObject(parent), storageError_(std::move(storage.error)),
      storage_(std::move(storage.storage)),
      persistent_(dynamic_cast<state::PersistentStorage *>(storage_.get())),
      learner_(std::make_unique<state::LearnerState>(*storage_)),
      ownAudio_(audio ? nullptr : std::make_unique<audio::AudioClient>()),
      audio_(audio ? audio : ownAudio_.get()),
      paddles_([this](char element, bool down, keying::KeyClock::time_point at) {
          audio_->paddle(element, down, at);
      }),
      paddleInput_(paddles_, [this] {
          const state::Settings &s = learner_->settings().value();
          return keying::PaddleSettings{s.dotKey, s.dashKey, s.swapPaddles};
      }) {
    timeline_.attach(*audio_);
    // The engine hears the keyer settings once at start and again whenever one of them changes.
    sendKeyerConfig(true);
    settingsSubscription_ = learner_->settings().subscribe([this] { sendKeyerConfig(false); });
    resetSubscription_ = learner_->onResetEverything([this] {
        paddles_.releasePaddles();
        sendKeyerConfig(true);
        emit sessionReset();
    });
    if (persistent_) {
        // The log follows what the notice tells the learner.
        connect(persistent_, &state::PersistentStorage::statusChanged, this, [this] {
            const QString error = storageError();
            std::fprintf(stderr, "storage: %s\n",
                         error.isEmpty() ? "everything is kept again" : qPrintable(error));
        });
        // The learner's stored records were not readable at start and are now: show them.
        connect(persistent_, &state::PersistentStorage::recordsBecameReadable, this, [this] {
            // Reloaded first, because the configuration sent below is computed from the learner's
            // settings.
            learner_->reload();
            paddles_.releasePaddles();
            sendKeyerConfig(true);
            emit sessionReset();
        });
    }
}

QString AppServices::storageError() const {
    if (!persistent_)
        return storageError_;
    if (persistent_->fault() == state::StorageFault::None)
        return {};
    // Filled in one pass, so a percent sign in the detail is not taken for a placeholder. Detail D
    // with fault F and read-only access gives "D [F, records read]".
    return QStringLiteral("%1 [%2%3]")
        .arg(persistent_->detail(), state::faultName(persistent_->fault()),
             persistent_->access() == state::PersistentStorage::Access::ReadOnly
                 ? QLatin1StringView(", records read")
             : persistent_->access() == state::PersistentStorage::Access::None
                 ? QLatin1StringView(", nothing read")
                 : QLatin1StringView(""));
}

AppServices::~AppServices() {
    paddleInput_.remove();
}

// Without `always`, a configuration equal to the last one sent is dropped: a change of dotKey
// alone sends nothing.
void AppServices::sendKeyerConfig(bool always) {
    const audio::KeyerConfig config = keyerConfigOf(learner_->settings().value());
    if (!always && sentConfig_ && sameKeyerConfig(*sentConfig_, config))
        return;
    sentConfig_ = config;
    audio_->configure(config);
}

void AppServices::installOn(QWindow *window) {
    paddleInput_.install(window);
    if (armedWindow_)
        armedWindow_->removeEventFilter(this);
    armedWindow_ = window;
    // Qt asks the filter installed last first, so this one sees the opening press before filters
    // already on the window.
    if (window)
        window->installEventFilter(this);
}

bool AppServices::eventFilter(QObject *watched, QEvent *event) {
    if (watched == armedWindow_ &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress ||
         event->type() == QEvent::TouchBegin)) {
        // Disarmed before the start, so later presses do not start the audio again.
        armedWindow_->removeEventFilter(this);
        armedWindow_.clear();
        audio_->start();
    }
    // The press that started the audio is passed on too, so it still acts as a key or click.
    return false;
}

} // namespace tonikey::app
