/*
 * Turns the audio client's message stream into two queues, tone spans and decoded letters. The
 * subscription callback converts a message's sample position to clock time and passes it to the
 * handler, which opens or closes the newest tone, feeds keyer events to the decoder and emits the
 * signals. Old entries are dropped only when a tone message comes in.
 */
#include "audio/tone_timeline.h"

#include "audio/audio_client.h"

namespace tonikey::audio {

ToneTimeline::ToneTimeline(QObject *parent) : QObject(parent) {}

double ToneTimeline::toMs(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(t.time_since_epoch()).count();
}

double ToneTimeline::nowMs() {
    return toMs(std::chrono::steady_clock::now());
}

bool ToneTimeline::isLong(double durationMs, bool sounding, double unitMs) {
    return durationMs > 2 * unitMs || (sounding && durationMs > 1.5 * unitMs);
}

void ToneTimeline::attach(AudioClient &client) {
    subscription_ = client.subscribe([this, &client](const OutMessage &message) {
        const double now = nowMs();
        std::optional<double> at;
        if (const auto t = client.timeOfSample(message.sample))
            at = std::min(toMs(*t), now); // never in the future of its own handling
        handle(message, now, at);
    });
}

void ToneTimeline::handle(const OutMessage &message, double now, std::optional<double> at) {
    const double t = at.value_or(now);
    switch (message.type) {
    case OutMessage::Type::Tone:
        // A repeated off message finds the newest tone already closed and leaves it as it is.
        toneActive_ = message.on;
        if (message.on)
            tones_.push_back(Tone{t, std::nullopt});
        else if (!tones_.empty() && !tones_.back().end)
            tones_.back().end = std::max(t, tones_.back().start);
        prune(now);
        emit toneChanged(message.on);
        emit changed();
        break;
    case OutMessage::Type::Keyer:
        if (const auto entry = decoder_.push(message.event); entry && !entry->isSpace()) {
            QString ch = entry->ch;
            if (ch.size() > 1)
                ch.remove(QLatin1Char('<')).remove(QLatin1Char('>'));
            labels_.push_back(Label{t, ch});
            emit changed();
        }
        // Waiting until nothing is pending keeps a half-keyed letter from being thrown away.
        if (decoder_.output().size() > decoderLimit && decoder_.pending().isEmpty())
            decoder_.clear();
        break;
    case OutMessage::Type::Mark:
    case OutMessage::Type::Done:
        break;
    }
}

void ToneTimeline::prune(double now) {
    const double oldest = now - retentionMs;
    // A sounding tone counts as ending now, so it is never dropped, however long it lasts.
    while (!tones_.empty() && tones_.front().end.value_or(now) < oldest)
        tones_.pop_front();
    while (!labels_.empty() && labels_.front().t < oldest)
        labels_.pop_front();
}

} // namespace tonikey::audio
