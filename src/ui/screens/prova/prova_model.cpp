/*
 * Runs the exam through the phases Intro, Transmit, Receive and Result, with the steps between
 * them returning early outside their phase. Keyer events and typed keys both feed addElement() and
 * closeCharacter(), which build patterns and letters until the sentence is full. The receive part
 * is driven by the text player's end signal and a pause timer, which take turns until the last
 * speed is done. endReceive() grades both parts, stores the attempt and shows the result, from
 * which a certificate can be issued or retry() can start over with freshly drawn sentences.
 */
#include "ui/screens/prova/prova_model.h"

#include "audio/audio_client.h"
#include "audio/text_player.h"
#include "curriculum/catalogue.h"
#include "keying/key_codes.h"
#include "morse/morse.h"
#include "state/mastery.h"
#include "ui/keyed/keying_services.h"
#include "ui/shell/app_session.h"

#include <QKeyEvent>
#include <tonikey/buildconfig.h>

namespace tonikey::ui {

// Uses the current session, system randomness and the UTC clock; the other constructor takes all
// three as arguments, so they can be replaced.
ProvaModel::ProvaModel(QObject *parent)
    : ProvaModel(
          AppSession::current(), state::systemRandom(),
          [] { return QDateTime::currentDateTimeUtc(); }, parent) {}

ProvaModel::ProvaModel(AppSession &session, state::RandomSource random, Clock clock,
                       QObject *parent)
    : QObject(parent), session_(&session), random_(std::move(random)), clock_(std::move(clock)),
      attempts_(this), cells_(this), passes_(this), txMarks_(this), rxMarks_(this) {
    certificateName_ = session.settings().name;
    attempts_.setAttempts(session.exam().attempts);
    connect(&session, &AppSession::recordsChanged, this, [this] {
        attempts_.setAttempts(session_->exam().attempts);
        emit recordChanged();
    });
    transmitEnd_.setSingleShot(true);
    transmitEnd_.setInterval(exam::transmitEndDelayMs);
    connect(&transmitEnd_, &QTimer::timeout, this, &ProvaModel::endTransmit);
    pause_.setSingleShot(true);
    pause_.setInterval(exam::receivePauseMs);
    // pass_ moves on when the pause ends, so during the pause it still names the pass just heard.
    connect(&pause_, &QTimer::timeout, this, [this] {
        ++pass_;
        playPass();
    });
    // Without audio player_ stays null, so its uses are guarded; the exam can still be keyed with
    // the typing keys.
    if (KeyingServices *services = KeyingServices::provided(); services && services->audio()) {
        player_ =
            std::make_unique<audio::TextPlayer>(*services->audio(), services->listeningSpeeds());
        connect(player_.get(), &audio::TextPlayer::markChanged, this, &ProvaModel::updatePasses);
        connect(player_.get(), &audio::TextPlayer::finished, this, &ProvaModel::passEnded);
    }
    drawSentences();
}

ProvaModel::~ProvaModel() {
    if (window_)
        window_->removeEventFilter(this);
}

bool ProvaModel::open() const {
    if (!session_)
        return false;
    const state::Settings &settings = session_->settings();
    return state::isExamOpen(settings, curriculum::buildTrail(settings.myCall, settings.name),
                             session_->progress());
}

bool ProvaModel::hasCertificate() const {
    return session_ && session_->exam().certificate.has_value();
}

void ProvaModel::setWindow(QWindow *window) {
    if (window == window_)
        return;
    // The old window has to lose the filter first, or its key presses would still be keyed into
    // the exam.
    if (window_)
        window_->removeEventFilter(this);
    window_ = window;
    if (window_)
        window_->installEventFilter(this);
    emit windowChanged();
}

void ProvaModel::drawSentences() {
    std::tie(transmit_, receive_) = exam::pickExamSentences(random_);
    transmitLetters_ = exam::examLetters(transmit_);
    // Kept at 1 or more because updatePasses() divides by it.
    tokens_ = int(std::max<qsizetype>(1, morse::tokenize(receive_).size()));
    cells_.reset(exam::examNormalize(transmit_));
    emit sentencesChanged();
}

void ProvaModel::setPhase(Phase phase) {
    phase_ = phase;
    emit phaseChanged();
}

QString ProvaModel::currentExpected() const {
    if (keyed_.size() >= transmitLetters_.size())
        return QStringLiteral("✓");
    return QString(transmitLetters_[keyed_.size()]);
}

void ProvaModel::start() {
    if (phase_ != Phase::Intro || !open())
        return;
    if (KeyingServices *services = KeyingServices::provided(); services && services->audio()) {
        services->audio()->resetKeyer();
        // Element events extend the pattern and Char events close it, until endTransmit() drops
        // the subscription.
        keyerSubscription_ = services->audio()->onKeyer([this](const audio::KeyerEvent &event) {
            if (event.kind == audio::KeyerEvent::Kind::Element)
                addElement(QChar::fromLatin1(event.element));
            else if (event.kind == audio::KeyerEvent::Kind::Char)
                closeCharacter();
        });
    }
    setPhase(Phase::Transmit);
}

void ProvaModel::unlock() {
    if (session_)
        session_->settingsObject()->setExamOpen(true);
}

void ProvaModel::addElement(QChar element) {
    if (phase_ != Phase::Transmit || keyed_.size() >= transmitLetters_.size())
        return;
    pattern_ += element;
    transmitUpdated();
}

void ProvaModel::closeCharacter() {
    // An empty pattern is ignored, so a second Space in a row adds no letter.
    if (phase_ != Phase::Transmit || pattern_.isEmpty() || keyed_.size() >= transmitLetters_.size())
        return;
    patterns_ << pattern_;
    // A pattern without a letter is kept as "*", so keyed_ and patterns_ stay equally long and the
    // sign still takes up a place. Keying ".", "-" and Space adds "A".
    keyed_ << morse::charOf(pattern_).value_or(QStringLiteral("*"));
    pattern_.clear();
    transmitUpdated();
    if (keyed_.size() == transmitLetters_.size())
        transmitEnd_.start();
}

void ProvaModel::transmitUpdated() {
    cells_.update(patterns_, pattern_);
    emit transmitChanged();
}

void ProvaModel::endTransmit() {
    if (phase_ != Phase::Transmit)
        return;
    // The call may come from the timer or from the button. A pattern not yet closed stays out of
    // keyed_, and so out of the grade.
    transmitEnd_.stop();
    keyerSubscription_.reset();
    setPhase(Phase::Receive);
}

void ProvaModel::setCopy(const QString &text) {
    // Emitted even when unchanged, so a field showing the raw keystroke is set back.
    copy_ = text.toUpper();
    emit copyChanged();
}

double ProvaModel::toneHz() const {
    return session_ ? session_->settings().toneHz : 600;
}

void ProvaModel::setToneHz(double hz) {
    if (session_)
        session_->settingsObject()->setToneHz(hz);
}

void ProvaModel::startReceive() {
    if (phase_ != Phase::Receive || receiveState_ != ReceiveState::Ready)
        return;
    pass_ = 0;
    emit focusCopy();
    playPass();
}

void ProvaModel::playPass() {
    if (receiveAbandoned_)
        return;
    // Set before updatePasses(), which reads it to choose the status.
    receiveState_ = ReceiveState::Playing;
    emit receiveChanged();
    updatePasses();
    if (player_)
        player_->play(receive_, exam::receiveSpeeds[std::size_t(pass_)]);
}

void ProvaModel::passEnded() {
    // An end reported after endReceive() or outside a running pass must not start another pause.
    if (receiveAbandoned_ || phase_ != Phase::Receive || receiveState_ != ReceiveState::Playing)
        return;
    // With three speeds, passes 0 and 1 lead to a pause and pass 2 to Done.
    if (pass_ + 1 < int(exam::receiveSpeeds.size())) {
        receiveState_ = ReceiveState::Pause;
        pause_.start();
    } else {
        receiveState_ = ReceiveState::Done;
    }
    emit receiveChanged();
    updatePasses();
}

void ProvaModel::updatePasses() {
    const int mark = player_ ? player_->mark() : -1;
    // The mark counts from zero, and a negative one means no progress yet: mark 4 of 20 tokens
    // gives 5 / 20 = 0.25.
    const double progress = mark < 0 ? 0.0 : std::min(1.0, double(mark + 1) / double(tokens_));
    const auto status = receiveState_ == ReceiveState::Pause ? ProvaPassList::PassStatus::Pause
                                                             : ProvaPassList::PassStatus::Playing;
    passes_.update(pass_, status, receiveState_ == ReceiveState::Done, progress);
}

void ProvaModel::endReceive() {
    if (phase_ != Phase::Receive)
        return;
    // Set before the player stops, so that passEnded() ignores an end reported by stop(). The part
    // may be closed even before the first pass; the copy is then graded as it stands.
    receiveAbandoned_ = true;
    pause_.stop();
    if (player_)
        player_->stop();

    // Both scores have to be in place before passed() is read for the attempt, which is stored
    // whether it was passed or not.
    tx_ = exam::gradeTransmit(transmit_, keyed_);
    rx_ = exam::gradeReceive(receive_, copy_);
    txMarks_.setMarks(tx_.marks);
    rxMarks_.setMarks(rx_.marks);
    if (session_) {
        state::ExamAttempt attempt;
        attempt.date = clock_().toUTC().toString(Qt::ISODateWithMs);
        attempt.tx = tx_.accuracy;
        attempt.rx = rx_.accuracy;
        attempt.passed = passed();
        state::addExamAttempt(session_->examStore(), attempt);
    }
    emit resultChanged();
    setPhase(Phase::Result);
}

QString ProvaModel::txBadge() const {
    return QStringLiteral("%1 de %2 · %3")
        .arg(tx_.correct)
        .arg(tx_.total)
        .arg(exam::percentText(tx_.accuracy));
}

QString ProvaModel::rxBadge() const {
    return QStringLiteral("%1 de %2 · %3")
        .arg(rx_.correct)
        .arg(rx_.total)
        .arg(exam::percentText(rx_.accuracy));
}

QString ProvaModel::resultTitle() const {
    if (!passed())
        return QStringLiteral("Faltou pouco. Treine e tente de novo.");
    // An empty name drops the comma too, leaving "Parabéns! Você passou."
    const QString name = session_ ? session_->settings().name : QString();
    return QStringLiteral("Parabéns") + (name.isEmpty() ? QString() : QStringLiteral(", ") + name) +
           QStringLiteral("! Você passou.");
}

void ProvaModel::setCertificateName(const QString &name) {
    if (name == certificateName_)
        return;
    certificateName_ = name;
    emit certificateNameChanged();
}

void ProvaModel::issueCertificate() {
    if (phase_ != Phase::Result || !passed() || !canIssue() || !session_)
        return;
    const QString name = certificateName_.trimmed();
    const QString myCall = session_->settings().myCall;
    // Read once, because the code is computed from the same date, call and trimmed name that the
    // certificate carries.
    const QString date = clock_().toUTC().toString(Qt::ISODateWithMs);
    state::Certificate certificate;
    certificate.id = exam::certificateCode(name, myCall, date);
    certificate.name = name;
    certificate.call = myCall;
    certificate.date = date;
    certificate.tx = tx_.accuracy;
    certificate.rx = rx_.accuracy;
    certificate.version = QString::fromUtf8(build::version);
    state::issueCertificate(session_->examStore(), certificate);
    session_->navigate(QStringLiteral("certificado"));
}

void ProvaModel::retry() {
    if (phase_ != Phase::Result)
        return;
    // The timers and the player were stopped on the way to Result, so clearing the data is enough
    // here. The certificate name is kept.
    keyed_.clear();
    patterns_.clear();
    pattern_.clear();
    copy_.clear();
    pass_ = -1;
    receiveState_ = ReceiveState::Ready;
    receiveAbandoned_ = false;
    tx_ = {};
    rx_ = {};
    drawSentences();
    passes_.update(-1, ProvaPassList::PassStatus::Waiting, false, 0);
    emit transmitChanged();
    emit receiveChanged();
    emit copyChanged();
    emit resultChanged();
    // The phase changes last, so views that switch on it find the cleared values.
    setPhase(Phase::Intro);
}

void ProvaModel::navigate(const QString &screen) {
    if (session_)
        session_->navigate(screen);
}

bool ProvaModel::eventFilter(QObject *watched, QEvent *event) {
    if (phase_ != Phase::Transmit || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // A held key counts once, and shortcuts with Ctrl, Alt or Meta go through to the window.
    if (key->isAutoRepeat() ||
        (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    const QString code = keying::keyCodeOf(*key);
    // A paddle bound to one of these keys acts only as the paddle.
    if (session_ && (code == session_->settings().dotKey || code == session_->settings().dashKey))
        return false;
    // Returning true consumes the press, so a focused control does not react as well, as a button
    // would to Space.
    if (code == QLatin1String("Period") || code == QLatin1String("NumpadDecimal")) {
        addElement(u'.');
        return true;
    }
    if (code == QLatin1String("Minus") || code == QLatin1String("NumpadSubtract")) {
        addElement(u'-');
        return true;
    }
    if (code == QLatin1String("Space")) {
        closeCharacter();
        return true;
    }
    return false;
}

} // namespace tonikey::ui
