#pragma once

#include "audio/element_decoder.h"
#include "audio/engine/messages.h"
#include "base/listener_list.h"

#include <QObject>
#include <QString>
#include <chrono>
#include <deque>
#include <optional>

namespace tonikey::audio {

class AudioClient;

// The last 15 seconds of the sidetone and of the letters keyed, shared by every Tape, and
// whether the sidetone sounds right now. Times are milliseconds of the steady clock; tone edges
// are placed at the moment the audio thread rendered them, not when their message arrived, so
// bars keep their exact lengths whatever the delivery jitter.
class ToneTimeline : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool toneActive READ toneActive NOTIFY toneChanged)

public:
    static constexpr double retentionMs = 15000;
    static constexpr int decoderLimit = 100;

    struct Tone {
        double start = 0;
        std::optional<double> end; // none while it sounds
    };
    struct Label {
        double t = 0;
        QString ch; // angle brackets removed: the error sign reads HH
    };

    explicit ToneTimeline(QObject *parent = nullptr);
    // Follows every message of the client from now on, until attached to another or destroyed.
    void attach(AudioClient &client);

    // `now` is when the message is handled; `at` when its event happened (defaults to now).
    void handle(const OutMessage &message, double now, std::optional<double> at = std::nullopt);

    bool toneActive() const { return toneActive_; }
    const std::deque<Tone> &tones() const { return tones_; }
    const std::deque<Label> &labels() const { return labels_; }
    const ElementDecoder &decoder() const { return decoder_; }

    static double nowMs();
    static double toMs(std::chrono::steady_clock::time_point t);

    // A tone counts as long past two units, or, while it still sounds, past one and a half.
    static bool isLong(double durationMs, bool sounding, double unitMs);

signals:
    // Every `tone` message, also one that repeats the state.
    void toneChanged(bool on);
    // A tone began or ended, or a letter joined: what a Tape draws has changed.
    void changed();

private:
    void prune(double now);

    bool toneActive_ = false;
    std::deque<Tone> tones_;
    std::deque<Label> labels_;
    ElementDecoder decoder_; // only for labels: never resets the keyer
    base::Subscription subscription_;
};

} // namespace tonikey::audio
