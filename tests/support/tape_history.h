#pragma once

// Keying histories for the Tape's checks and measurements, fed to a real timeline as the audio
// client's messages would feed it.
#include "audio/tone_timeline.h"

#include <QString>

namespace tonikey::ui::test {

// Keys `patterns` in turn at `unitMs` per dot unit from `fromMs` until `untilMs`, a word gap
// after every fourth character, and ends with a tone sounding since `untilMs`. Each character
// is labelled by the timeline's own decoder.
inline void keyTape(audio::ToneTimeline &timeline, const QStringList &patterns, double unitMs,
                    double fromMs, double untilMs, double nowMs) {
    const auto send = [&](audio::OutMessage m, double at) { timeline.handle(m, nowMs, at); };
    const auto tone = [&](bool on, double at) {
        audio::OutMessage m;
        m.type = audio::OutMessage::Type::Tone;
        m.on = on;
        send(m, at);
    };
    const auto keyer = [&](audio::KeyerEvent::Kind kind, char element, double at) {
        audio::OutMessage m;
        m.type = audio::OutMessage::Type::Keyer;
        m.event = {kind, element, 0};
        send(m, at);
    };
    double t = fromMs;
    for (int i = 0; t + 20 * unitMs < untilMs; ++i) {
        for (const QChar e : patterns[i % patterns.size()]) {
            const double length = e == u'-' ? 3 * unitMs : unitMs;
            tone(true, t);
            tone(false, t + length);
            keyer(audio::KeyerEvent::Kind::Element, static_cast<char>(e.unicode()), t + length);
            t += length + unitMs;
        }
        t += 2 * unitMs;
        keyer(audio::KeyerEvent::Kind::Char, '.', t);
        if (i % 4 == 3) {
            t += 4 * unitMs;
            keyer(audio::KeyerEvent::Kind::Word, '.', t);
        }
    }
    tone(true, untilMs);
}

// A full retention of keying at 20 PPM, about a character every 400 ms.
inline void keyFullHistory(audio::ToneTimeline &timeline, double nowMs) {
    keyTape(timeline,
            {QStringLiteral("-.-."), QStringLiteral("--.-"), QStringLiteral("-.."),
             QStringLiteral("."), QStringLiteral(".--."), QStringLiteral("-.--"),
             QStringLiteral("..---")},
            60, nowMs - audio::ToneTimeline::retentionMs, nowMs - 100, nowMs);
}

} // namespace tonikey::ui::test
