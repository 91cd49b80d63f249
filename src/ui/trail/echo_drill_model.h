#pragma once

#include "ui/keyed/live_decoder.h"
#include "ui/models/value_list_model.h"
#include "ui/trail/trail_services.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace tonikey::ui {

// One sent character of an echo attempt.
struct EchoCell {
    Q_GADGET
    QML_VALUE_TYPE(echoCell)
    Q_PROPERTY(QString ch MEMBER ch)
    Q_PROPERTY(bool ok MEMBER ok)

public:
    QString ch;
    bool ok = false;
    bool operator==(const EchoCell &) const = default;
};

// "Sua vez": the learner keys back the text just played. An attempt ends when as many characters
// were sent as the text has; it is right when each equals the text at its position. The drill
// then locks and either calls the goal action a second later (the streak reached the goal) or
// plays the text again and unlocks when that play has ended.
class EchoDrillModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A phase owns its drill")
    Q_PROPERTY(tonikey::ui::ValueListModel *cells READ cells CONSTANT)
    Q_PROPERTY(QString pending READ pending NOTIFY changed)
    Q_PROPERTY(Outcome outcome READ outcome NOTIFY changed)
    Q_PROPERTY(int hits READ hits NOTIFY changed)
    Q_PROPERTY(int attempts READ attempts NOTIFY changed)
    Q_PROPERTY(int streak READ streak NOTIFY changed)
    Q_PROPERTY(int goal READ goal CONSTANT)
    Q_PROPERTY(bool locked READ locked NOTIFY changed)
    Q_PROPERTY(QString prompt READ prompt NOTIFY changed)
    Q_PROPERTY(QString result READ result NOTIFY changed)

public:
    enum class Outcome { None, Right, Wrong };
    Q_ENUM(Outcome)

    static constexpr int goalDelayMs = 1000;
    static constexpr int rightReplayMs = 700;
    static constexpr int wrongReplayMs = 1100;

    // `goal` 0: no goal. The drill plays through `player`, which its owner also uses.
    EchoDrillModel(const TrailServices &services, PhasePlayer *player, int goal,
                   QObject *parent = nullptr);

    void setText(const QString &text);
    void setGoalAction(std::function<void()> action) { goalAction_ = std::move(action); }
    const QString &text() const { return text_; }

    ValueListModel *cells() const { return cells_; }
    QString pending() const { return decoder_->pending(); }
    Outcome outcome() const { return outcome_; }
    int hits() const { return hits_; }
    int attempts() const { return attempts_; }
    int streak() const { return streak_; }
    int goal() const { return goal_; }
    bool locked() const { return locked_; }
    const QStringList &sent() const { return sent_; }
    QString prompt() const;
    QString result() const;

    LiveDecoder &decoder() { return *decoder_; }
    QTimer &goalTimer() { return goalTimer_; }
    QTimer &replayTimer() { return replayTimer_; }

signals:
    void changed();

private:
    void onEntry(const audio::DecodedEntry &entry);
    void complete();
    void replay();
    void onPlayEnded();
    void publish();

    TrailServices services_;
    PhasePlayer *player_;
    int goal_;
    std::function<void()> goalAction_;
    LiveDecoder *decoder_;
    ValueListModel *cells_;
    QString text_;
    QStringList target_;
    QStringList sent_;
    Outcome outcome_ = Outcome::None;
    int hits_ = 0;
    int attempts_ = 0;
    int streak_ = 0;
    bool locked_ = false;
    bool awaitingReplayEnd_ = false;
    QTimer goalTimer_;
    QTimer replayTimer_;
};

} // namespace tonikey::ui
