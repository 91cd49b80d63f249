#pragma once

// The phases of the personal stages (the learner's callsign or name word): meeting it sign by
// sign, the speed ladder, telling it from look-alikes, and sending it.

#include "base/listener_list.h"
#include "ui/keyed/keyed_text_exercise.h"
#include "ui/models/value_list_model.h"
#include "ui/trail/echo_drill_model.h"
#include "ui/trail/trail_services.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

namespace tonikey::ui {

// The text with one sign changed: a letter for a letter, a digit for a digit, never the "/" and
// never the text itself. A text without any sign that can change comes back unchanged.
QString decoyOf(const QString &text, const state::RandomSource &random);

struct CallTile {
    Q_GADGET
    QML_VALUE_TYPE(callTile)
    Q_PROPERTY(QString ch MEMBER ch)
    Q_PROPERTY(QString code MEMBER code)
    Q_PROPERTY(QString display MEMBER display)
    Q_PROPERTY(QString name MEMBER name)

public:
    QString ch;
    QString code;
    QString display;
    QString name; // the phonetic word, "Número {d}", or "Barra" for the slash
    bool operator==(const CallTile &) const = default;
};

QList<CallTile> callTiles(const QString &text);

// "conhecer": the tiles of the text, playing it whole or sign by sign, and a free echo drill.
class CallIntroModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The personal runner makes its phases")
    Q_PROPERTY(tonikey::ui::ValueListModel *tiles READ tiles CONSTANT)
    Q_PROPERTY(int lit READ lit NOTIFY litChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY litChanged)
    Q_PROPERTY(tonikey::ui::EchoDrillModel *echo READ echo CONSTANT)

public:
    static constexpr int letterPauseMs = 450;

    CallIntroModel(const TrailServices &services, const QString &text, QObject *parent = nullptr);
    ~CallIntroModel() override;

    ValueListModel *tiles() const { return tiles_; }
    // The tile being played, or -1.
    int lit() const;
    bool playing() const { return player_->playing() || stepping_ >= 0; }
    EchoDrillModel *echo() const { return echo_; }

    Q_INVOKABLE void playAll();
    Q_INVOKABLE void playTile(int index);
    Q_INVOKABLE void letterByLetter();
    Q_INVOKABLE void stop();

    QTimer &pauseTimer() { return pause_; }

signals:
    void litChanged();

private:
    void onPlayEnded();

    QString text_;
    QStringList tokens_;
    PhasePlayer *player_;
    EchoDrillModel *echo_;
    ValueListModel *tiles_;
    int single_ = -1;   // a tile played alone
    int stepping_ = -1; // the tile of "Letra por letra"
    QTimer pause_;
};

// "escada": the text played at every speed from the start to the end speed, a few times each,
// with the real spacing of that speed. Records nothing.
class SpeedLadderModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The personal runner makes its phases")
    Q_PROPERTY(int startWpm READ startWpm WRITE setStartWpm NOTIFY changed)
    Q_PROPERTY(int endWpm READ endWpm WRITE setEndWpm NOTIFY changed)
    Q_PROPERTY(int repetitions READ repetitions WRITE setRepetitions NOTIFY changed)
    Q_PROPERTY(bool running READ running NOTIFY changed)
    Q_PROPERTY(int speed READ speed NOTIFY changed)
    Q_PROPERTY(int repetition READ repetition NOTIFY changed)
    Q_PROPERTY(QString hint READ hint NOTIFY changed)

public:
    static constexpr int pauseMs = 1500;
    static constexpr int speedPauseMs = 2500;

    SpeedLadderModel(const TrailServices &services, const QString &text, QObject *parent = nullptr);
    ~SpeedLadderModel() override;

    int startWpm() const { return start_; }
    int endWpm() const { return end_; }
    int repetitions() const { return reps_; }
    // A start above the end is brought down to it; an end below the start is raised to it.
    void setStartWpm(int wpm);
    void setEndWpm(int wpm);
    void setRepetitions(int reps);
    bool running() const { return running_; }
    // The speed being played, or the start speed while stopped.
    int speed() const { return running_ ? speed_ : start_; }
    int repetition() const { return running_ ? repetition_ : 0; }
    QString hint() const;

    Q_INVOKABLE void run();
    Q_INVOKABLE void stop();

    PhasePlayer *player() const { return player_; }
    QTimer &pauseTimer() { return pause_; }

signals:
    void changed();

private:
    void playStep();
    void onPlayEnded();
    void advance();

    TrailServices services_;
    QString text_;
    PhasePlayer *player_;
    int start_ = 5;
    int end_ = 20;
    int reps_ = 5;
    bool running_ = false;
    bool waitingPlay_ = false;
    int speed_ = 5;
    int repetition_ = 1;
    QTimer pause_;
};

// "reconhecer": the learner's own text or a look-alike, at a speed that rises with the streak.
class CallRecogniseModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The personal runner makes its phases")
    Q_PROPERTY(bool started READ started NOTIFY changed)
    Q_PROPERTY(int outcome READ outcome NOTIFY changed)
    Q_PROPERTY(QString played READ played NOTIFY changed)
    Q_PROPERTY(QVariantList differs READ differs NOTIFY changed)
    Q_PROPERTY(bool own READ own NOTIFY changed)
    Q_PROPERTY(int streak READ streak NOTIFY changed)
    Q_PROPERTY(int speed READ speed NOTIFY changed)
    Q_PROPERTY(int hits READ hits NOTIFY changed)
    Q_PROPERTY(int goal READ goal CONSTANT)
    Q_PROPERTY(bool goalMet READ goalMet NOTIFY changed)

public:
    static constexpr int rightNextMs = 1300;
    static constexpr int maxWpm = 30;

    CallRecogniseModel(const TrailServices &services, const curriculum::Stage &stage,
                       std::function<void()> moveOn, QObject *parent = nullptr);
    ~CallRecogniseModel() override;

    bool started() const { return question_.has_value(); }
    int outcome() const { return outcome_; } // 0 none, 1 right, 2 wrong
    QString played() const { return question_ ? question_->text : QString(); }
    // Per sign of the played text: whether it differs from the learner's.
    QVariantList differs() const;
    bool own() const { return question_ && question_->own; }
    int streak() const { return streak_; }
    int speed() const;
    int hits() const; // rx, capped at the goal
    int goal() const { return stage_.goal.rx; }
    bool goalMet() const;

    Q_INVOKABLE void start();
    Q_INVOKABLE void next();
    Q_INVOKABLE void answer(bool yes);
    Q_INVOKABLE void repeat();
    Q_INVOKABLE void moveOn();
    // S or the left arrow: yes; N or the right arrow: no (by physical key); Space replays.
    Q_INVOKABLE bool handleKey(int key, const QString &text, int modifiers, bool autoRepeat);

    QTimer &nextTimer() { return nextTimer_; }

signals:
    void changed();

private:
    struct Question {
        QString text;
        bool own = false;
        int wpm = 0;
    };

    TrailServices services_;
    curriculum::Stage stage_;
    QString text_;
    std::function<void()> moveOn_;
    PhasePlayer *player_;
    base::Subscription subscription_;
    std::optional<Question> question_;
    int outcome_ = 0;
    int streak_ = 0;
    QTimer nextTimer_;
};

struct SendBadge {
    Q_GADGET
    QML_VALUE_TYPE(sendBadge)
    Q_PROPERTY(bool ok MEMBER ok)
    Q_PROPERTY(QString sent MEMBER sent)

public:
    bool ok = false;
    QString sent;
    bool operator==(const SendBadge &) const = default;
};

// "transmitir": the text keyed again and again, with the last twelve attempts.
class CallSendModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The personal runner makes its phases")
    Q_PROPERTY(tonikey::ui::KeyedTextExercise *exercise READ exercise CONSTANT)
    Q_PROPERTY(bool guide READ guide WRITE setGuide NOTIFY changed)
    Q_PROPERTY(tonikey::ui::ValueListModel *history READ history CONSTANT)
    Q_PROPERTY(int sent READ sentRight NOTIFY changed)
    Q_PROPERTY(int goal READ goal CONSTANT)
    Q_PROPERTY(QString line READ line NOTIFY changed)

public:
    static constexpr int historyLimit = 12;

    CallSendModel(const TrailServices &services, const curriculum::Stage &stage,
                  const QString &detail, QObject *parent = nullptr);
    ~CallSendModel() override;

    KeyedTextExercise *exercise() const { return exercise_; }
    bool guide() const { return guide_; }
    void setGuide(bool on);
    ValueListModel *history() const { return history_; }
    const QList<SendBadge> &badges() const { return badges_; }
    int sentRight() const; // tx, capped at the goal
    int goal() const { return stage_.goal.tx; }
    QString line() const;

signals:
    void changed();

private:
    void onResult(bool ok, const QStringList &sent, const QStringList &expected);

    TrailServices services_;
    curriculum::Stage stage_;
    QString text_;
    QString detail_;
    KeyedTextExercise *exercise_;
    ValueListModel *history_;
    base::Subscription subscription_;
    QList<SendBadge> badges_;
    bool guide_ = false;
    qint64 openedMs_ = 0;
};

} // namespace tonikey::ui
