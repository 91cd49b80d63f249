#pragma once

// Shared by the keying view-model tests: keyer events as the keyer sends them, and the real
// audio client on SDL's disk driver for the tests that need sound or the paddle.
#include "audio/audio_client.h"
#include "audio/tone_timeline.h"
#include "state/key_value_storage.h"
#include "state/settings.h"
#include "ui/keyed/keying_services.h"
#include "ui/keyed/live_decoder.h"

#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace tonikey::ui::test {

inline audio::KeyerEvent element(char e) {
    return {audio::KeyerEvent::Kind::Element, e, 0};
}
inline audio::KeyerEvent charEnd() {
    return {audio::KeyerEvent::Kind::Char, '.', 0};
}
inline audio::KeyerEvent wordEnd() {
    return {audio::KeyerEvent::Kind::Word, '.', 0};
}

// Keys one pattern and closes the character, as the keyer reports it.
inline void key(LiveDecoder &decoder, const QString &pattern) {
    for (const QChar c : pattern)
        decoder.push(element(static_cast<char>(c.unicode())));
    decoder.push(charEnd());
}

// Runs a pending timer's expiry now; a single-shot one is spent by it, a repeating one goes on.
inline void fire(QTimer &timer) {
    ASSERT_TRUE(timer.isActive());
    if (timer.isSingleShot())
        timer.stop();
    QMetaObject::invokeMethod(&timer, "timeout", Qt::DirectConnection);
}

// Settings in memory and, when asked, the audio client on the disk driver (faster than real time).
struct Rig {
    explicit Rig(bool withAudio) {
        settings = state::makeSettingsStore(storage);
        if (withAudio) {
            qputenv("SDL_AUDIODRIVER", "disk");
            qputenv("SDL_DISKAUDIOFILE", dir.filePath("out.raw").toLocal8Bit());
            qputenv("SDL_DISKAUDIODELAY", "1");
            client = std::make_unique<audio::AudioClient>();
            timeline.attach(*client);
        }
        services = std::make_unique<KeyingServices>(client.get(), &timeline, settings.get());
    }

    QTemporaryDir dir;
    state::MemoryStorage storage;
    std::unique_ptr<state::SettingsStore> settings;
    audio::ToneTimeline timeline;
    std::unique_ptr<audio::AudioClient> client;
    std::unique_ptr<KeyingServices> services;
};

} // namespace tonikey::ui::test
