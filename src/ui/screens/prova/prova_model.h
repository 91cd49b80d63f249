/*
 * Declares the object a QML exam screen binds to. One signal serves a whole group of properties,
 * so code that changes a member has to emit the signal of its group. The list models are members
 * handed out by pointer: they live as long as this object and stay the same across attempts.
 * Session and window are held weakly, while sentences, keyed letters, copy and scores belong to
 * one attempt and are replaced or cleared by retry().
 */
#pragma once

#include "base/listener_list.h"
#include "exam/exam.h"
#include "ui/screens/prova/prova_lists.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWindow>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

namespace tonikey::audio {
class TextPlayer;
}

namespace tonikey::ui {

class AppSession;

// The final exam: the introduction with the past attempts, the transmit part keyed with the
// paddle (or the "." "-" and Space keys), the receive part played three times at falling speeds,
// and the result that records the attempt and, on a pass, issues the certificate.
class ProvaModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(bool open READ open NOTIFY recordChanged)
    Q_PROPERTY(bool hasCertificate READ hasCertificate NOTIFY recordChanged)
    Q_PROPERTY(tonikey::ui::ProvaAttemptList *attempts READ attempts CONSTANT)
    Q_PROPERTY(QWindow *window READ window WRITE setWindow NOTIFY windowChanged)
    // transmit part
    Q_PROPERTY(tonikey::ui::ProvaCellList *cells READ cells CONSTANT)
    Q_PROPERTY(int keyedCount READ keyedCount NOTIFY transmitChanged)
    Q_PROPERTY(int transmitTotal READ transmitTotal NOTIFY sentencesChanged)
    Q_PROPERTY(QString currentPattern READ currentPattern NOTIFY transmitChanged)
    Q_PROPERTY(QString currentExpected READ currentExpected NOTIFY transmitChanged)
    // receive part
    Q_PROPERTY(ReceiveState receiveState READ receiveState NOTIFY receiveChanged)
    Q_PROPERTY(tonikey::ui::ProvaPassList *passes READ passes CONSTANT)
    Q_PROPERTY(QString copy READ copy WRITE setCopy NOTIFY copyChanged)
    Q_PROPERTY(double toneHz READ toneHz WRITE setToneHz NOTIFY recordChanged)
    // result
    Q_PROPERTY(bool passed READ passed NOTIFY resultChanged)
    Q_PROPERTY(double txAccuracy READ txAccuracy NOTIFY resultChanged)
    Q_PROPERTY(double rxAccuracy READ rxAccuracy NOTIFY resultChanged)
    Q_PROPERTY(bool txPassed READ txPassed NOTIFY resultChanged)
    Q_PROPERTY(bool rxPassed READ rxPassed NOTIFY resultChanged)
    Q_PROPERTY(QString txBadge READ txBadge NOTIFY resultChanged)
    Q_PROPERTY(QString rxBadge READ rxBadge NOTIFY resultChanged)
    Q_PROPERTY(tonikey::ui::ProvaMarkList *txMarks READ txMarks CONSTANT)
    Q_PROPERTY(tonikey::ui::ProvaMarkList *rxMarks READ rxMarks CONSTANT)
    Q_PROPERTY(QString resultTitle READ resultTitle NOTIFY resultChanged)
    Q_PROPERTY(QString certificateName READ certificateName WRITE setCertificateName NOTIFY
                   certificateNameChanged)
    Q_PROPERTY(bool canIssue READ canIssue NOTIFY certificateNameChanged)

public:
    // The order of an attempt: start() leaves Intro, endTransmit() leaves Transmit, endReceive()
    // leaves Receive and retry() goes from Result back to Intro.
    enum class Phase { Intro, Transmit, Receive, Result };
    Q_ENUM(Phase)
    enum class ReceiveState { Ready, Playing, Pause, Done };
    // Ready until startReceive(), then Playing and Pause in turn, and Done after the last pass.
    // endReceive() leaves the value as it is; retry() sets Ready again.
    Q_ENUM(ReceiveState)

    using Clock = std::function<QDateTime()>;

    explicit ProvaModel(QObject *parent = nullptr);
    // `random` picks the sentences and `clock` dates the attempt and the certificate. The session
    // is watched but not owned.
    ProvaModel(AppSession &session, state::RandomSource random, Clock clock,
               QObject *parent = nullptr);
    // Defined in the source file, because the unique_ptr to the forward-declared TextPlayer needs
    // the complete class to delete it.
    ~ProvaModel() override;

    Phase phase() const { return phase_; }
    bool open() const;
    bool hasCertificate() const;
    ProvaAttemptList *attempts() { return &attempts_; }
    QWindow *window() const { return window_; }
    // Key presses are taken from this window during the transmit part; null detaches from the
    // present one.
    void setWindow(QWindow *window);

    QString transmitSentence() const { return transmit_; }
    QString receiveSentence() const { return receive_; }
    ProvaCellList *cells() { return &cells_; }
    // Counts closed characters, including those that matched no letter; the pattern in progress is
    // left out.
    int keyedCount() const { return int(keyed_.size()); }
    int transmitTotal() const { return int(transmitLetters_.size()); }
    QString currentPattern() const { return pattern_; }
    // The letter to key now; "✓" once all are keyed.
    QString currentExpected() const;
    QStringList keyed() const { return keyed_; }

    ReceiveState receiveState() const { return receiveState_; }
    int currentPass() const { return pass_; }
    ProvaPassList *passes() { return &passes_; }
    QString copy() const { return copy_; }
    void setCopy(const QString &text);
    double toneHz() const;
    void setToneHz(double hz);

    bool passed() const { return tx_.passed && rx_.passed; }
    double txAccuracy() const { return tx_.accuracy; }
    double rxAccuracy() const { return rx_.accuracy; }
    bool txPassed() const { return tx_.passed; }
    bool rxPassed() const { return rx_.passed; }
    QString txBadge() const;
    QString rxBadge() const;
    ProvaMarkList *txMarks() { return &txMarks_; }
    ProvaMarkList *rxMarks() { return &rxMarks_; }
    QString resultTitle() const;
    QString certificateName() const { return certificateName_; }
    void setCertificateName(const QString &name);
    // A name of blanks alone does not count, in step with the trimmed name that is issued.
    bool canIssue() const { return !certificateName_.trimmed().isEmpty(); }

    // "Começar a prova".
    Q_INVOKABLE void start();
    // "Já sei CW: liberar a prova".
    Q_INVOKABLE void unlock();
    // Keying, as the keyer and the typing keys report it.
    void addElement(QChar element);
    void closeCharacter();
    // "Encerrar transmissão".
    Q_INVOKABLE void endTransmit();
    // "Iniciar recepção".
    Q_INVOKABLE void startReceive();
    // "Encerrar agora" and "Entregar e corrigir".
    Q_INVOKABLE void endReceive();
    // "Emitir certificado": issues it and opens the certificate screen.
    Q_INVOKABLE void issueCertificate();
    // "Fazer outra prova".
    Q_INVOKABLE void retry();
    Q_INVOKABLE void navigate(const QString &screen);

    // The timers, for tests.
    QTimer &transmitEndTimer() { return transmitEnd_; }
    QTimer &pauseTimer() { return pause_; }

signals:
    void phaseChanged();
    // Passed on from the session's recordsChanged, so open, hasCertificate and toneHz refresh with
    // it.
    void recordChanged();
    void windowChanged();
    void sentencesChanged();
    void transmitChanged();
    void receiveChanged();
    void copyChanged();
    void resultChanged();
    void certificateNameChanged();
    // The copy field is to take the focus.
    void focusCopy();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void drawSentences();
    void setPhase(Phase phase);
    void playPass();
    void passEnded();
    void updatePasses();
    void transmitUpdated();

    QPointer<AppSession> session_;
    state::RandomSource random_;
    Clock clock_;
    QPointer<QWindow> window_;
    Phase phase_ = Phase::Intro;
    QString transmit_;
    QString receive_;
    // Letter i is the one expected for keyed_[i]; the length decides when keying is full.
    QString transmitLetters_;
    QStringList keyed_;
    // Runs parallel to keyed_: the pattern as keyed, beside the letter or "*" it gave.
    QStringList patterns_;
    QString pattern_;
    ReceiveState receiveState_ = ReceiveState::Ready;
    // Zero-based index into exam::receiveSpeeds; -1 until the first pass starts and again after
    // retry().
    int pass_ = -1;
    int tokens_ = 1;
    // True from endReceive() until retry(); keeps a late timer or player signal from starting
    // another pass.
    bool receiveAbandoned_ = false;
    QString copy_;
    // Both scores are filled together in endReceive(); retry() puts the defaults back.
    exam::ExamScore tx_;
    exam::ExamScore rx_;
    // Starts as the name in the settings; edits stay here and are not written back to them.
    QString certificateName_;
    ProvaAttemptList attempts_;
    ProvaCellList cells_;
    ProvaPassList passes_;
    ProvaMarkList txMarks_;
    ProvaMarkList rxMarks_;
    // Single-shot delay between the last keyed letter and endTransmit().
    QTimer transmitEnd_;
    QTimer pause_;
    // Null when no audio was provided at construction.
    std::unique_ptr<audio::TextPlayer> player_;
    // Holds the keyer callback, which captures this object, from start() to endTransmit().
    base::Subscription keyerSubscription_;
};

} // namespace tonikey::ui
