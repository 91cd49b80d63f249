#include "audio/text_player.h"

#include "audio/audio_client.h"
#include "morse/morse.h"

#include <QPointer>
#include <cmath>
#include <utility>

namespace tonikey::audio {

QFuture<void> playText(AudioClient &client, const ListeningSpeedsReader &speeds,
                       const QString &text, std::function<void(int)> onMark,
                       std::optional<double> wpm) {
    double charWpm = 0;
    std::optional<double> effectiveWpm;
    if (wpm) {
        charWpm = *wpm;
        effectiveWpm = *wpm;
    } else {
        const ListeningSpeeds now = speeds ? speeds() : ListeningSpeeds{};
        charWpm = now.listenWpm;
        effectiveWpm = now.effectiveWpm;
    }
    std::vector<ScheduleSegment> segments;
    for (const morse::PlaySegment &segment : morse::buildSchedule(text, charWpm, effectiveWpm))
        segments.push_back(
            {segment.on, segment.seconds, segment.mark.value_or(ScheduleSegment::noMark)});
    return client.play(std::move(segments), std::move(onMark), morse::unitSeconds(charWpm));
}

TextPlayer::TextPlayer(AudioClient &client, ListeningSpeedsReader speeds, QObject *parent)
    : QObject(parent), client_(client), speeds_(std::move(speeds)) {}

// Only this handle's own playback is stopped: another screen may already be playing.
TextPlayer::~TextPlayer() {
    if (playing_)
        client_.stop();
}

void TextPlayer::play(const QString &text, double wpm) {
    const std::uint64_t generation = ++generation_;
    if (!playing_) {
        playing_ = true;
        emit playingChanged();
    }
    setMark(-1);
    const std::optional<double> speed =
        std::isfinite(wpm) && wpm > 0 ? std::optional<double>(wpm) : std::nullopt;
    QFuture<void> done = playText(
        client_, speeds_, text,
        // The handle may be gone before the marks already on their way arrive.
        [self = QPointer<TextPlayer>(this), generation](int index) {
            if (self && generation == self->generation_)
                self->setMark(index);
        },
        speed);
    done.then(this, [this, generation] { ended(generation); }).onFailed(this, [this, generation] {
        ended(generation);
    });
}

void TextPlayer::stop() {
    client_.stop();
}

void TextPlayer::setMark(int mark) {
    if (mark == mark_)
        return;
    mark_ = mark;
    emit markChanged();
}

// The end of a play that a newer play of this handle replaced must not clear the newer one's
// state: the replaced schedule's `done` arrives after the new play has begun.
void TextPlayer::ended(std::uint64_t generation) {
    if (generation != generation_)
        return;
    setMark(-1);
    if (playing_) {
        playing_ = false;
        emit playingChanged();
    }
    emit finished();
}

} // namespace tonikey::audio
