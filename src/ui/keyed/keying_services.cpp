#include "ui/keyed/keying_services.h"

#include "audio/audio_client.h"
#include "audio/tone_timeline.h"
#include "keying/binding.h"

#include <QJSEngine>

namespace tonikey::ui {

namespace {
QPointer<KeyingServices> providedServices;
} // namespace

KeyingServices::KeyingServices(audio::AudioClient *audio, audio::ToneTimeline *timeline,
                               state::SettingsStore *settings, QObject *parent)
    : QObject(parent), audio_(audio), timeline_(timeline), settings_(settings) {
    if (settings_)
        subscription_ = settings_->subscribe([this] { emit settingsChanged(); });
}

void KeyingServices::provide(KeyingServices *services) {
    providedServices = services;
}

KeyingServices *KeyingServices::provided() {
    return providedServices;
}

KeyingServices *KeyingServices::create(QQmlEngine *, QJSEngine *) {
    if (providedServices) {
        QJSEngine::setObjectOwnership(providedServices, QJSEngine::CppOwnership);
        return providedServices;
    }
    return new KeyingServices(nullptr, nullptr, nullptr);
}

const state::Settings &KeyingServices::settings() const {
    return settings_ ? settings_->value() : *state::defaultSettings();
}

void KeyingServices::updateSettings(const std::function<void(state::Settings &)> &change) {
    if (settings_)
        state::updateSettings(*settings_, change);
}

audio::ListeningSpeedsReader KeyingServices::listeningSpeeds() const {
    return [self = QPointer<const KeyingServices>(this)] {
        const state::Settings &s = self ? self->settings() : *state::defaultSettings();
        return audio::ListeningSpeeds{s.listenWpm, s.effectiveWpm};
    };
}

QString KeyingServices::dotKeyLabel() const {
    return keying::bindingLabel(settings().dotKey);
}

QString KeyingServices::dashKeyLabel() const {
    return keying::bindingLabel(settings().dashKey);
}

} // namespace tonikey::ui
