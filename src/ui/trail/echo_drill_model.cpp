/*
 * Collects keyed characters until there are as many as the target has, then scores the attempt as
 * a whole. Decoder entries arrive in onEntry, complete settles the outcome and starts one of two
 * timers, and the end of the replay clears the attempt so the next can begin. The locked_ flag
 * shuts out input between those points, and setText resets the whole cycle.
 */
#include "ui/trail/echo_drill_model.h"

#include "ui/keyed/keying_services.h"

namespace tonikey::ui {

EchoDrillModel::EchoDrillModel(const TrailServices &services, PhasePlayer *player, int goal,
                               QObject *parent)
    : QObject(parent), services_(services), player_(player), goal_(goal),
      decoder_(new LiveDecoder(
          [this](const audio::DecodedEntry &e, const QString &) { onEntry(e); }, this)),
      cells_(ValueListModel::of<EchoCell>(this)) {
    goalTimer_.setSingleShot(true);
    goalTimer_.setInterval(goalDelayMs);
    connect(&goalTimer_, &QTimer::timeout, this, [this] {
        if (goalAction_)
            goalAction_();
    });
    replayTimer_.setSingleShot(true);
    connect(&replayTimer_, &QTimer::timeout, this, &EchoDrillModel::replay);
    connect(decoder_, &LiveDecoder::changed, this, &EchoDrillModel::changed);
    // The player may be null; replay then ends the wait itself instead of counting on the finished
    // signal.
    if (player_) {
        connect(player_, &PhasePlayer::finished, this, &EchoDrillModel::onPlayEnded);
        connect(player_, &PhasePlayer::playingChanged, this, &EchoDrillModel::changed);
    }
    decoder_->attach(services_.keying ? services_.keying->audio() : nullptr);
}

void EchoDrillModel::setText(const QString &text) {
    text_ = text;
    target_ = signTokens(text);
    sent_.clear();
    outcome_ = Outcome::None;
    hits_ = attempts_ = streak_ = 0;
    locked_ = false;
    awaitingReplayEnd_ = false;
    // A timer left running would fire its goal action or replay for the new text.
    goalTimer_.stop();
    replayTimer_.stop();
    publish();
}

void EchoDrillModel::onEntry(const audio::DecodedEntry &entry) {
    if (locked_ || (player_ && player_->playing()) || entry.isSpace() || target_.isEmpty())
        return;
    if (entry.isErrorSign()) {
        // The error sign takes back one character: K, A, error leaves K. It has to come before the
        // last character, since a full attempt is scored at once.
        if (!sent_.isEmpty())
            sent_.removeLast();
    } else {
        sent_ << entry.ch;
    }
    if (sent_.size() >= target_.size())
        complete();
    publish();
}

void EchoDrillModel::complete() {
    bool right = true;
    for (qsizetype i = 0; i < target_.size(); ++i)
        right = right && sent_[i] == target_[i];
    ++attempts_;
    if (right) {
        ++hits_;
        ++streak_;
    } else {
        streak_ = 0;
    }
    outcome_ = right ? Outcome::Right : Outcome::Wrong;
    locked_ = true;
    // With a goal of 3, right, right, wrong leaves streak 0 and hits 2, so only an unbroken run
    // gets here. No replay follows, so the lock holds until setText.
    if (goal_ > 0 && streak_ >= goal_) {
        goalTimer_.start();
        return;
    }
    replayTimer_.start(right ? rightReplayMs : wrongReplayMs);
}

void EchoDrillModel::replay() {
    awaitingReplayEnd_ = true;
    if (player_)
        player_->play(text_);
    else
        onPlayEnded();
}

void EchoDrillModel::onPlayEnded() {
    // The owner plays through the same player, so finished can belong to a play that was not the
    // replay; the flag lets only the replay unlock.
    if (!awaitingReplayEnd_)
        return;
    awaitingReplayEnd_ = false;
    locked_ = false;
    sent_.clear();
    outcome_ = Outcome::None;
    publish();
}

QString EchoDrillModel::prompt() const {
    if (!sent_.isEmpty() || !decoder_->pending().isEmpty())
        return {};
    return player_ && player_->playing() ? QStringLiteral("ouça…")
                                         : QStringLiteral("repita o que ouviu");
}

QString EchoDrillModel::result() const {
    if (outcome_ == Outcome::Right)
        return goal_ > 0 && streak_ >= goal_ ? QStringLiteral("%1 seguidos!").arg(goal_)
                                             : QStringLiteral("Isso!");
    if (outcome_ == Outcome::Wrong)
        return QStringLiteral("Era ") + withoutBrackets(text_);
    if (attempts_ > 0)
        return QStringLiteral("%1 de %2").arg(hits_).arg(attempts_);
    return {};
}

void EchoDrillModel::publish() {
    QList<EchoCell> cells;
    for (qsizetype i = 0; i < sent_.size(); ++i)
        cells.append({withoutBrackets(sent_[i]), i < target_.size() && sent_[i] == target_[i]});
    cells_->setRows(cells);
    emit changed();
}

} // namespace tonikey::ui
