/*
 * Gives the trail's exercises their settings, progress, clocks and playback, with a fallback
 * wherever a service is absent. Callers take a start time from elapsed() and later pass it to
 * addVisit(), which turns it into seconds for the history entry. PhasePlayer wraps a text player
 * and forwards its signals, and two helpers prepare item text for display and sign-by-sign use.
 */
#include "ui/trail/trail_services.h"

#include "morse/morse.h"
#include "ui/keyed/keying_services.h"

#include <chrono>

namespace tonikey::ui {

const state::Settings &TrailServices::settings() const {
    // Static because the method returns a reference, which must outlive the call.
    static const state::Settings defaults;
    return keying ? keying->settings() : defaults;
}

const state::Progress &TrailServices::progressRecord() const {
    return progress ? progress->value() : *state::defaultProgress();
}

qint64 TrailServices::elapsed() const {
    if (elapsedMs)
        return elapsedMs();
    // A steady clock has no calendar meaning but never jumps back, so only differences between two
    // readings are useful.
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

QDateTime TrailServices::moment() const {
    return now ? now() : QDateTime::currentDateTimeUtc();
}

int TrailServices::secondsSince(qint64 startMs) const {
    // The division drops the fraction: 1999 ms counts as 1 second.
    return int((elapsed() - startMs) / 1000);
}

void TrailServices::addVisit(const QString &detail, double accuracy, double wpm, int chars,
                             qint64 startMs) const {
    if (!progress)
        return;
    state::PracticeEntry entry;
    entry.date = state::practiceDate(moment());
    entry.kind = QStringLiteral("trilha");
    entry.detail = detail;
    entry.accuracy = accuracy;
    entry.wpm = wpm;
    entry.chars = chars;
    entry.seconds = secondsSince(startMs);
    state::addPracticeEntry(*progress, entry);
}

PhasePlayer::PhasePlayer(KeyingServices *keying, QObject *parent) : QObject(parent) {
    // Without keying or audio player_ stays null, and the other methods test for that.
    if (keying && keying->audio()) {
        player_ = std::make_unique<audio::TextPlayer>(*keying->audio(), keying->listeningSpeeds());
        connect(player_.get(), &audio::TextPlayer::playingChanged, this,
                &PhasePlayer::playingChanged);
        connect(player_.get(), &audio::TextPlayer::markChanged, this, &PhasePlayer::markChanged);
        connect(player_.get(), &audio::TextPlayer::finished, this, &PhasePlayer::finished);
    }
}

PhasePlayer::~PhasePlayer() = default;

void PhasePlayer::play(const QString &text, double wpm) {
    if (player_)
        player_->play(text, wpm);
    else
        emit finished();
}

void PhasePlayer::stop() {
    if (player_ && player_->playing())
        player_->stop();
}

QString withoutBrackets(const QString &text) {
    QString shown = text;
    return shown.remove(QLatin1Char('<')).remove(QLatin1Char('>'));
}

QStringList signTokens(const QString &text) {
    QStringList tokens = morse::tokenize(text);
    // Only signs remain, so positions in the list do not count word spaces.
    tokens.removeAll(morse::wordSeparator);
    return tokens;
}

} // namespace tonikey::ui
