#pragma once

#include "state/alignment.h"
#include "state/random_source.h"
#include "ui/screens/koch/koch_lists.h"
#include "ui/shell/save_status.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

namespace tonikey::audio {
class TextPlayer;
}

namespace tonikey::ui {

class AppSession;
class KeyingServices;

// Koch copy: random groups of the lesson's characters are played at the listening speeds, the
// learner types what they hear, and the copy is graded by alignment, counted into the character
// statistics and logged. A lesson is won at 90 % accuracy; the learner moves on when they choose.
class KochModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(int lesson READ lesson NOTIFY lessonChanged)
    Q_PROPERTY(QString title READ title NOTIFY lessonChanged)
    Q_PROPERTY(QString lead READ lead NOTIFY settingsChanged)
    Q_PROPERTY(QString groupsHint READ groupsHint NOTIFY settingsChanged)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY navigationChanged)
    Q_PROPERTY(bool canGoForward READ canGoForward NOTIFY navigationChanged)
    Q_PROPERTY(QString newChar READ newChar NOTIFY lessonChanged)
    Q_PROPERTY(QString newPattern READ newPattern NOTIFY lessonChanged)
    Q_PROPERTY(tonikey::ui::KochChipList *chips READ chips CONSTANT)
    Q_PROPERTY(bool playing READ playing NOTIFY playingChanged)
    Q_PROPERTY(QString typed READ typed WRITE setTyped NOTIFY typedChanged)
    Q_PROPERTY(QString sent READ sent NOTIFY resultChanged)
    Q_PROPERTY(tonikey::ui::AlignmentList *comparison READ comparison CONSTANT)
    Q_PROPERTY(double accuracy READ accuracy NOTIFY resultChanged)
    Q_PROPERTY(int percent READ percent NOTIFY resultChanged)
    Q_PROPERTY(bool passed READ passed NOTIFY resultChanged)
    Q_PROPERTY(QString resultHeading READ resultHeading NOTIFY resultChanged)
    Q_PROPERTY(QString resultText READ resultText NOTIFY resultChanged)
    Q_PROPERTY(bool canTakeNext READ canTakeNext NOTIFY navigationChanged)
    Q_PROPERTY(int nextLesson READ nextLesson NOTIFY lessonChanged)
    Q_PROPERTY(tonikey::ui::SaveStatus *saving READ saving CONSTANT)

public:
    enum Phase { Pronto, Tocando, Resultado };
    Q_ENUM(Phase)

    static constexpr int focusDelayMs = 50;
    static constexpr double passMark = 0.9;

    // QML-made screens use the provided session and services.
    explicit KochModel(QObject *parent = nullptr);
    KochModel(AppSession &session, KeyingServices *services, QObject *parent = nullptr);
    ~KochModel() override;

    Phase phase() const { return phase_; }
    int lesson() const;
    QString title() const;
    QString lead() const;
    QString groupsHint() const;
    bool canGoBack() const;
    bool canGoForward() const;
    QString newChar() const;
    QString newPattern() const;
    KochChipList *chips() { return &chips_; }
    bool playing() const;
    QString typed() const { return typed_; }
    // Stored upper-cased, as the copy area shows it.
    void setTyped(const QString &text);
    QString sent() const { return sent_; }
    AlignmentList *comparison() { return &comparison_; }
    const std::optional<state::Alignment> &result() const { return result_; }
    double accuracy() const { return result_ ? result_->accuracy : 0.0; }
    int percent() const;
    bool passed() const { return accuracy() >= passMark; }
    QString resultHeading() const;
    QString resultText() const;
    bool canTakeNext() const;
    int nextLesson() const { return lesson() + 1; }
    SaveStatus *saving() { return &saving_; }

    // "Ouvir {new}": the new character three times, as three words.
    Q_INVOKABLE void hearNew();
    // "Iniciar cópia" and "Repetir".
    Q_INVOKABLE void start();
    // "Parar": only the sound; the copy stays open.
    Q_INVOKABLE void stop();
    // "Corrigir".
    Q_INVOKABLE void grade();
    // "Lição {next}" after a passed copy: the next lesson, back to the start.
    Q_INVOKABLE void takeNext();
    // The header's "Lição anterior" and "Próxima lição"; the phase stays.
    Q_INVOKABLE void previousLesson();
    Q_INVOKABLE void followingLesson();
    Q_INVOKABLE void playChar(const QString &ch);

    void setRandom(state::RandomSource random) { random_ = std::move(random); }
    void setClock(std::function<QDateTime()> now) { clock_ = std::move(now); }
    QTimer &focusTimer() { return focusTimer_; }
    audio::TextPlayer *player() const { return player_.get(); }

signals:
    void phaseChanged();
    void lessonChanged();
    void settingsChanged();
    void navigationChanged();
    void playingChanged();
    void typedChanged();
    void resultChanged();
    // The copy area should take the keyboard focus.
    void focusCopyRequested();

private:
    void setPhase(Phase phase);
    void setLesson(int lesson);
    void refreshChips();
    void onRecordsChanged();
    void play(const QString &text);
    QDateTime now() const;

    QPointer<AppSession> session_;
    QPointer<KeyingServices> services_;
    std::unique_ptr<audio::TextPlayer> player_;
    state::RandomSource random_ = state::systemRandom();
    std::function<QDateTime()> clock_;
    KochChipList chips_;
    AlignmentList comparison_;
    Phase phase_ = Pronto;
    QString sent_;
    QString typed_;
    std::optional<state::Alignment> result_;
    QDateTime startedAt_;
    QTimer focusTimer_;
    SaveStatus saving_{this};
    int shownLesson_ = 0;
};

} // namespace tonikey::ui
