/*
 * Runs four kinds of practice over one text: hearing it by tiles, climbing through speeds, judging
 * it against decoys and keying it. The two playback sequences advance in a loop where the player's
 * finished signal starts a single-shot pause and its timeout plays the next piece. Stopping
 * therefore has to clear the sequence state before it silences the player. Judged answers and
 * keyed attempts go into the shared progress, and a subscription to it refreshes the counts on
 * display.
 */
#include "ui/screens/etapa/call_phases.h"

#include "morse/morse.h"
#include "state/mastery.h"
#include "ui/keyed/keying_services.h"
#include "ui/trail/send_phase_model.h"

#include <algorithm>

namespace tonikey::ui {

// Draws a position and a replacement until the result differs. With "A1", position 1 and the digit
// 7 give "A7"; drawing 1 again leaves "A1" and both draws are repeated.
QString decoyOf(const QString &text, const state::RandomSource &random) {
    const bool changeable = std::any_of(
        text.begin(), text.end(), [](QChar c) { return c.isDigit() || (c >= u'A' && c <= u'Z'); });
    // A text of slashes alone would keep the loop below running forever.
    if (!changeable)
        return text;
    for (;;) {
        const qsizetype at = state::drawIndex(random, text.size());
        const QChar sign = text[at];
        if (sign == u'/')
            continue;
        const QString &set = sign.isDigit() ? morse::digitSet : morse::letterSet;
        QString decoy = text;
        decoy[at] = set[state::drawIndex(random, set.size())];
        if (decoy != text)
            return decoy;
    }
}

QList<CallTile> callTiles(const QString &text) {
    QList<CallTile> tiles;
    for (const QString &token : signTokens(text)) {
        const QString code = morse::patternOf(token).value_or(QString());
        QString name = morse::phoneticName(token);
        // Any token without a phonetic word lands here: the slash becomes "Barra", the rest a
        // number, such as "Número 7".
        if (name.isEmpty())
            name = token == QLatin1String("/") ? QStringLiteral("Barra")
                                               : QStringLiteral("Número ") + token;
        tiles.append({token, code, morse::displayPattern(code), name});
    }
    return tiles;
}

// CallIntroModel

CallIntroModel::CallIntroModel(const TrailServices &services, const QString &text, QObject *parent)
    : QObject(parent), text_(text), tokens_(signTokens(text)),
      player_(new PhasePlayer(services.keying, this)),
      echo_(new EchoDrillModel(services, player_, 0, this)),
      tiles_(ValueListModel::of<CallTile>(this)) {
    tiles_->setRows(callTiles(text));
    echo_->setText(text);
    pause_.setSingleShot(true);
    pause_.setInterval(letterPauseMs);
    connect(&pause_, &QTimer::timeout, this, [this] {
        // stop() sets -1, so a late timeout cannot resume the sequence.
        if (stepping_ < 0)
            return;
        // The pause also follows the last token. With three tokens the step goes from 2 to 3 and
        // ends the run, so playing() stays true through that final pause.
        if (++stepping_ >= tokens_.size()) {
            stepping_ = -1;
            emit litChanged();
            return;
        }
        emit litChanged();
        player_->play(tokens_[stepping_]);
    });
    connect(player_, &PhasePlayer::finished, this, &CallIntroModel::onPlayEnded);
    // lit() and playing() are computed partly from the player, so its changes are passed on as
    // litChanged.
    connect(player_, &PhasePlayer::markChanged, this, &CallIntroModel::litChanged);
    connect(player_, &PhasePlayer::playingChanged, this, &CallIntroModel::litChanged);
}

CallIntroModel::~CallIntroModel() {
    // The player is a child object and is deleted only after this class's members, so it is
    // silenced here first.
    player_->stop();
}

// Stepping and single tiles play one token, so the index comes from this class; the player's mark
// serves only the whole text. A stepped tile stays lit during the pause after it, a single tile
// only while it sounds.
int CallIntroModel::lit() const {
    if (stepping_ >= 0)
        return stepping_;
    if (single_ >= 0 && player_->playing())
        return single_;
    return player_->mark();
}

void CallIntroModel::playAll() {
    stop();
    player_->play(text_);
}

void CallIntroModel::playTile(int index) {
    if (index < 0 || index >= tokens_.size())
        return;
    stop();
    // Set after stop(), which would reset it to -1.
    single_ = index;
    player_->play(tokens_[index]);
    emit litChanged();
}

void CallIntroModel::letterByLetter() {
    if (tokens_.isEmpty())
        return;
    stop();
    stepping_ = 0;
    emit litChanged();
    player_->play(tokens_[0]);
}

// The indexes are cleared before the player stops, so a finished signal raised by that stop cannot
// start the pause again.
void CallIntroModel::stop() {
    stepping_ = -1;
    single_ = -1;
    pause_.stop();
    player_->stop();
    emit litChanged();
}

void CallIntroModel::onPlayEnded() {
    single_ = -1;
    // Only letter by letter goes on after a sound; a single tile or the whole text ends here.
    if (stepping_ >= 0)
        pause_.start();
    emit litChanged();
}

// SpeedLadderModel

SpeedLadderModel::SpeedLadderModel(const TrailServices &services, const QString &text,
                                   QObject *parent)
    : QObject(parent), services_(services), text_(text),
      player_(new PhasePlayer(services.keying, this)) {
    // No interval is set here, because onPlayEnded chooses one for each pause.
    pause_.setSingleShot(true);
    connect(&pause_, &QTimer::timeout, this, &SpeedLadderModel::advance);
    connect(player_, &PhasePlayer::finished, this, &SpeedLadderModel::onPlayEnded);
}

SpeedLadderModel::~SpeedLadderModel() {
    stop();
}

void SpeedLadderModel::setStartWpm(int wpm) {
    if (running_)
        return;
    // With the end at 20, a start of 25 becomes 20; with the end at 40, a start of 35 becomes 30.
    // Together with setEndWpm this keeps 5 ≤ start ≤ end ≤ 40, which advance() counts on.
    start_ = std::clamp(std::min(wpm, end_), 5, 30);
    emit changed();
}

void SpeedLadderModel::setEndWpm(int wpm) {
    if (running_)
        return;
    end_ = std::clamp(std::max(wpm, start_), 5, 40);
    // Emitted even if clamping gave the old value, so a bound control can read back the accepted
    // number.
    emit changed();
}

void SpeedLadderModel::setRepetitions(int reps) {
    if (running_)
        return;
    reps_ = std::clamp(reps, 1, 10);
    emit changed();
}

QString SpeedLadderModel::hint() const {
    return QStringLiteral("Velocidade sobe 1 PPM a cada %1 repetições, com pausa entre elas. Sem "
                          "espaçamento Farnsworth: o ritmo real em cada velocidade. Tom em %2 Hz.")
        .arg(reps_)
        .arg(services_.settings().toneHz);
}

void SpeedLadderModel::run() {
    if (running_)
        return;
    running_ = true;
    speed_ = start_;
    repetition_ = 1;
    emit changed();
    playStep();
}

void SpeedLadderModel::stop() {
    const bool was = running_;
    // Both flags fall before the player stops, so onPlayEnded ignores a finish caused by it.
    running_ = false;
    waitingPlay_ = false;
    pause_.stop();
    player_->stop();
    if (was)
        emit changed();
}

void SpeedLadderModel::playStep() {
    // Raised before play() so that even a sound ending at once is accepted. The signal below also
    // announces the speed and repetition that advance() has just changed.
    waitingPlay_ = true;
    emit changed();
    player_->play(text_, speed_);
}

void SpeedLadderModel::onPlayEnded() {
    // Each step accepts one finish; a further one must not restart the pause.
    if (!running_ || !waitingPlay_)
        return;
    waitingPlay_ = false;
    // The longer pause comes after the last repetition at a speed, before the next speed or the
    // end.
    pause_.start(repetition_ >= reps_ ? speedPauseMs : pauseMs);
}

// With speeds 5 to 20 and 5 repetitions, that is 16 speeds and 80 plays; the step to 21 passes the
// end and stops the run.
void SpeedLadderModel::advance() {
    if (!running_)
        return;
    if (repetition_ < reps_) {
        ++repetition_;
    } else {
        ++speed_;
        repetition_ = 1;
        if (speed_ > end_) {
            running_ = false;
            emit changed();
            return;
        }
    }
    playStep();
}

// CallRecogniseModel

CallRecogniseModel::CallRecogniseModel(const TrailServices &services,
                                       const curriculum::Stage &stage, std::function<void()> moveOn,
                                       QObject *parent)
    : QObject(parent), services_(services), stage_(stage),
      text_(stage.blocks.value(0).items.value(0).text), moveOn_(std::move(moveOn)),
      player_(new PhasePlayer(services.keying, this)) {
    nextTimer_.setSingleShot(true);
    nextTimer_.setInterval(rightNextMs);
    connect(&nextTimer_, &QTimer::timeout, this, &CallRecogniseModel::next);
    if (services_.progress)
        subscription_ = services_.progress->subscribe([this] { emit changed(); });
}

CallRecogniseModel::~CallRecogniseModel() {
    player_->stop();
}

// Compares by position: "AC1" against "AB1" gives false, true, false. Before the first question
// the list is empty.
QVariantList CallRecogniseModel::differs() const {
    QVariantList marks;
    const QString shown = played();
    for (qsizetype i = 0; i < shown.size(); ++i)
        marks << (i >= text_.size() || shown[i] != text_[i]);
    return marks;
}

int CallRecogniseModel::speed() const {
    // A question keeps the speed it was asked at, even if the setting or the streak has changed
    // since.
    return question_ ? question_->wpm : int(services_.settings().listenWpm);
}

int CallRecogniseModel::hits() const {
    return std::min(state::itemStats(services_.progressRecord(), stage_.id, text_).rx, goal());
}

bool CallRecogniseModel::goalMet() const {
    return state::itemStats(services_.progressRecord(), stage_.id, text_).rx >= goal();
}

void CallRecogniseModel::start() {
    // Calling this again does not replace a question already under way.
    if (!question_)
        next();
}

void CallRecogniseModel::next() {
    // Moving on by hand must cancel the automatic step, or it would skip the new question.
    nextTimer_.stop();
    Question q;
    q.own = services_.random() < 0.5;
    q.text = q.own ? text_ : decoyOf(text_, services_.random);
    // A listening speed of 20 and a streak of 3 give 23; the cap also holds back a setting above
    // it.
    q.wpm = std::min(int(services_.settings().listenWpm) + streak_, maxWpm);
    question_ = q;
    outcome_ = 0;
    emit changed();
    player_->play(q.text, q.wpm);
}

void CallRecogniseModel::answer(bool yes) {
    // Only the first answer to a question counts, so repeated keys cannot record it twice.
    if (!question_ || outcome_ != 0)
        return;
    const bool right = yes == question_->own;
    // Outcome and streak are set before recording, since the progress subscription may emit
    // changed and listeners then read them.
    outcome_ = right ? 1 : 2;
    streak_ = right ? streak_ + 1 : 0;
    // Recorded under the learner's own text even when a decoy was played, because that is the item
    // being practised.
    if (services_.progress)
        state::recordItem(*services_.progress, stage_.id, text_, state::Direction::Rx, right);
    emit changed();
    // After a wrong answer nothing moves by itself, leaving time to compare the marked signs.
    if (right)
        nextTimer_.start();
}

void CallRecogniseModel::repeat() {
    if (question_)
        player_->play(question_->text, question_->wpm);
}

void CallRecogniseModel::moveOn() {
    if (moveOn_)
        moveOn_();
}

bool CallRecogniseModel::handleKey(int key, const QString &, int modifiers, bool) {
    // Shortcuts with Ctrl, Alt or Meta, and keys pressed before the first question, are left to
    // other handlers.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier) || !question_)
        return false;
    switch (key) {
    case Qt::Key_S:
    case Qt::Key_Left:
        answer(true);
        return true;
    case Qt::Key_N:
    case Qt::Key_Right:
        answer(false);
        return true;
    case Qt::Key_Space:
        repeat();
        return true;
    default:
        return false;
    }
}

// CallSendModel

CallSendModel::CallSendModel(const TrailServices &services, const curriculum::Stage &stage,
                             const QString &detail, QObject *parent)
    : QObject(parent), services_(services), stage_(stage),
      text_(stage.blocks.value(0).items.value(0).text), detail_(detail),
      exercise_(new KeyedTextExercise(services.keying, this)),
      history_(ValueListModel::of<SendBadge>(this)), openedMs_(services.elapsed()) {
    exercise_->setText(text_);
    // The guide starts on until the stored tx count reaches 2.
    guide_ = state::itemStats(services_.progressRecord(), stage_.id, text_).tx < 2;
    connect(exercise_, &KeyedTextExercise::result, this, &CallSendModel::onResult);
    if (services_.progress)
        subscription_ = services_.progress->subscribe([this] { emit changed(); });
}

CallSendModel::~CallSendModel() = default;

void CallSendModel::setGuide(bool on) {
    if (on == guide_)
        return;
    guide_ = on;
    emit changed();
}

int CallSendModel::sentRight() const {
    return std::min(state::itemStats(services_.progressRecord(), stage_.id, text_).tx, goal());
}

QString CallSendModel::line() const {
    return QStringLiteral("%1 de %2 transmissões corretas · keyer em %3 PPM")
        .arg(sentRight())
        .arg(goal())
        .arg(services_.settings().keyerWpm);
}

void CallSendModel::onResult(bool ok, const QStringList &sent, const QStringList &) {
    // Read before recordItem, which may change the count; the goal test below needs the old value.
    const int before = state::itemStats(services_.progressRecord(), stage_.id, text_).tx;
    if (services_.progress)
        state::recordItem(*services_.progress, stage_.id, text_, state::Direction::Tx, ok);
    // Newest first, so trimming at the limit drops the oldest attempt.
    badges_.prepend({ok, withoutBrackets(sent.join(QString()))});
    if (badges_.size() > historyLimit)
        badges_.removeLast();
    history_->setRows(badges_);
    // A mistake brings the guide back; only setGuide turns it off again.
    if (!ok)
        guide_ = true;
    // The visit counts once, when this attempt completes the goal.
    if (ok && before == goal() - 1)
        services_.addVisit(detail_, 1, services_.settings().keyerWpm, int(text_.size()) * goal(),
                           openedMs_);
    emit changed();
}

} // namespace tonikey::ui
