#pragma once

#include "audio/text_player.h"
#include "curriculum/catalogue.h"
#include "state/progress.h"
#include "state/random_source.h"
#include "state/settings.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

namespace tonikey::ui {

class KeyingServices;

// What the trail's exercises work with: the progress they record into, the keying services
// (audio, settings, listening speeds; missing in pictures and some tests, where nothing sounds
// and nothing is keyed), the chance behind the drills and the clocks. Tests script the draws and
// move the clocks by hand.
struct TrailServices {
    state::ProgressStore *progress = nullptr;
    KeyingServices *keying = nullptr;
    state::RandomSource random = state::systemRandom();
    // Milliseconds of a monotonic clock, for the length of a visit.
    std::function<qint64()> elapsedMs;
    // The moment a history entry is dated with.
    std::function<QDateTime()> now;

    const state::Settings &settings() const;
    const state::Progress &progressRecord() const;
    qint64 elapsed() const;
    QDateTime moment() const;
    // Whole seconds since `startMs` of elapsed().
    int secondsSince(qint64 startMs) const;
    // Adds a "trilha" line to the history for a visit that began at `startMs`.
    void addVisit(const QString &detail, double accuracy, double wpm, int chars,
                  qint64 startMs) const;
};

// A view's own playback: plays through a TextPlayer when there is audio; without it every play
// ends at once, so the views behave as after a silent play.
class PhasePlayer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A view model owns its player")
    Q_PROPERTY(bool playing READ playing NOTIFY playingChanged)
    Q_PROPERTY(int mark READ mark NOTIFY markChanged)

public:
    explicit PhasePlayer(KeyingServices *keying, QObject *parent = nullptr);
    ~PhasePlayer() override;

    bool playing() const { return player_ && player_->playing(); }
    int mark() const { return player_ ? player_->mark() : -1; }
    // `wpm` of 0 uses the learner's listening speeds; a speed plays without Farnsworth spacing.
    void play(const QString &text, double wpm = 0);
    void stop();

signals:
    void playingChanged();
    void markChanged();
    void finished();

private:
    std::unique_ptr<audio::TextPlayer> player_;
};

// The item text as shown: prosigns without their angle brackets.
QString withoutBrackets(const QString &text);

// The sign tokens of a text (word spaces left out).
QStringList signTokens(const QString &text);

} // namespace tonikey::ui
