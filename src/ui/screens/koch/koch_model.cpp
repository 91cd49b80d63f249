/*
 * Runs one copy exercise as a cycle of phases: `start` draws the groups, plays them and enters
 * Tocando, `grade` aligns the typed text with them and enters Resultado, and `takeNext` returns to
 * Pronto. The lesson number is not stored here but read from the session's settings; `setLesson`
 * writes it there, and the handler of `recordsChanged` announces the difference to QML. Without an
 * audio client the cycle still works, only silently.
 */
#include "ui/screens/koch/koch_model.h"

#include "audio/text_player.h"
#include "morse/morse.h"
#include "state/grading.h"
#include "state/koch.h"
#include "state/progress.h"
#include "ui/keyed/keying_services.h"
#include "ui/shell/app_session.h"

#include <algorithm>
#include <cmath>

namespace tonikey::ui {

namespace {

// Stored settings outside what the settings screen offers would make empty or endless copies.
int groupSize(const state::Settings &s) {
    // A stored 0 becomes 2 and a stored 20 becomes 8.
    return std::clamp(s.groupSize, 2, 8);
}
int groupCount(const state::Settings &s) {
    return std::clamp(s.groupCount, 5, 40);
}

QString number(double value) {
    // Four significant digits without trailing zeros: 20.0 reads "20" and 12.5 reads "12.5".
    return QString::number(value, 'g', 4);
}

} // namespace

KochModel::KochModel(QObject *parent)
    : KochModel(AppSession::current(), KeyingServices::provided(), parent) {}

KochModel::KochModel(AppSession &session, KeyingServices *services, QObject *parent)
    : QObject(parent), session_(&session), services_(services) {
    // With no services or no audio client `player_` stays null, which `play`, `stop` and `playing`
    // each check for.
    if (services_) {
        if (auto *client = services_->audio()) {
            player_ = std::make_unique<audio::TextPlayer>(*client, services_->listeningSpeeds());
            connect(player_.get(), &audio::TextPlayer::playingChanged, this,
                    &KochModel::playingChanged);
        }
    }
    connect(&session, &AppSession::recordsChanged, this, &KochModel::onRecordsChanged);
    focusTimer_.setSingleShot(true);
    focusTimer_.setInterval(focusDelayMs);
    connect(&focusTimer_, &QTimer::timeout, this, &KochModel::focusCopyRequested);
    // Remembered before any record changes, so that the first `recordsChanged` does not announce a
    // lesson change that never happened.
    shownLesson_ = lesson();
    refreshChips();
}

// The player stops its sound as it goes: leaving the screen drops the copy unrecorded.
KochModel::~KochModel() = default;

QDateTime KochModel::now() const {
    return clock_ ? clock_() : QDateTime::currentDateTimeUtc();
}

int KochModel::lesson() const {
    return state::clampKochLesson(session_ ? session_->settings().kochLesson : 1);
}

QString KochModel::title() const {
    return QStringLiteral("Lição %1 de %2").arg(lesson()).arg(state::kochLastLesson);
}

QString KochModel::lead() const {
    const state::Settings &s = session_ ? session_->settings() : *state::defaultSettings();
    return QStringLiteral("Grupos aleatórios em %1 PPM (efetivo %2). Digite o que ouvir; com 90% "
                          "de acerto você ganha um caractere novo.")
        .arg(number(s.listenWpm), number(s.effectiveWpm));
}

QString KochModel::groupsHint() const {
    const state::Settings &s = session_ ? session_->settings() : *state::defaultSettings();
    return QStringLiteral("%1 grupos de %2. Não pare em letra perdida: siga adiante.")
        .arg(groupCount(s))
        .arg(groupSize(s));
}

bool KochModel::canGoBack() const {
    // Navigation is closed while a copy is open because `grade` reads the lesson number at the
    // end; a change halfway would log the copy under the wrong lesson.
    return phase_ != Tocando && lesson() > state::kochFirstLesson;
}

bool KochModel::canGoForward() const {
    return phase_ != Tocando && lesson() < state::kochLastLesson;
}

QString KochModel::newChar() const {
    return state::kochNewChar(lesson());
}

QString KochModel::newPattern() const {
    return morse::patternOf(newChar()).value_or(QString());
}

bool KochModel::playing() const {
    return player_ && player_->playing();
}

void KochModel::setTyped(const QString &text) {
    // Upper-cased before the comparison, so setting "k" over a stored "K" emits nothing.
    const QString upper = text.toUpper();
    if (upper == typed_)
        return;
    typed_ = upper;
    emit typedChanged();
}

int KochModel::percent() const {
    // Rounded for display only, so 0.874 shows as 87; `passed` compares the unrounded accuracy.
    return int(std::lround(accuracy() * 100));
}

QString KochModel::resultHeading() const {
    return passed() ? QStringLiteral("Lição vencida!") : QStringLiteral("Quase lá");
}

QString KochModel::resultText() const {
    if (!result_)
        return {};
    return QStringLiteral("%1 de %2 caracteres. ").arg(result_->correct).arg(result_->total) +
           (passed() ? QStringLiteral("Você pode avançar para o próximo caractere.")
                     : QStringLiteral("Repita até passar de 90%."));
}

bool KochModel::canTakeNext() const {
    return phase_ == Resultado && passed() && lesson() < state::kochLastLesson;
}

void KochModel::setPhase(Phase phase) {
    if (phase == phase_)
        return;
    phase_ = phase;
    // `canGoBack`, `canGoForward` and `canTakeNext` all depend on the phase, so their signal must
    // go out with it.
    emit phaseChanged();
    emit navigationChanged();
}

void KochModel::setLesson(int lesson) {
    if (!session_)
        return;
    const int clamped = state::clampKochLesson(lesson);
    state::updateSettings(session_->settingsStore(),
                          [clamped](state::Settings &s) { s.kochLesson = clamped; });
}

void KochModel::onRecordsChanged() {
    // `recordsChanged` does not say what changed, so the lesson is compared with the last one
    // announced. The settings texts and the chips are refreshed in either case, since new progress
    // alone can alter a chip's mastery.
    if (lesson() != shownLesson_) {
        shownLesson_ = lesson();
        emit lessonChanged();
        emit navigationChanged();
    }
    emit settingsChanged();
    refreshChips();
}

void KochModel::refreshChips() {
    const int n = lesson();
    const QString chars = state::kochLessonChars(n);
    const state::Progress &progress = session_ ? session_->progress() : *state::defaultProgress();
    QList<KochChip> chips;
    chips.reserve(morse::kochOrder.size());
    for (qsizetype i = 0; i < morse::kochOrder.size(); ++i) {
        KochChip chip;
        chip.ch = QString(morse::kochOrder[i]);
        chip.pattern = morse::patternOf(chip.ch).value_or(QString());
        // The lesson's characters are taken as the first ones of the Koch order, so the position
        // decides: with five characters, rows 0 to 4 are learned and row 4 is the new one.
        chip.learned = i < chars.size();
        chip.isNew = i == chars.size() - 1;
        const auto stats = progress.chars.constFind(chip.ch);
        chip.hasTrack = chip.learned && !chip.isNew && stats != progress.chars.constEnd() &&
                        stats->recent.size() >= 3;
        // An error rate of 0.25 gives a mastery of 0.75. It stays 0 without a track, so statistics
        // that are not shown do not make the row count as changed.
        chip.mastery = chip.hasTrack ? 1.0 - state::charErrorRate(progress, chip.ch) : 0.0;
        chips.append(chip);
    }
    chips_.update(chips);
}

void KochModel::play(const QString &text) {
    if (player_)
        player_->play(text);
}

void KochModel::hearNew() {
    const QString ch = newChar();
    // For K this plays "K K K".
    play(QStringList{ch, ch, ch}.join(QLatin1Char(' ')));
}

void KochModel::playChar(const QString &ch) {
    // Text without a Morse pattern is ignored.
    if (morse::patternOf(ch))
        play(ch);
}

void KochModel::start() {
    if (!session_)
        return;
    const state::Settings &s = session_->settings();
    const QString chars = state::kochLessonChars(s.kochLesson);
    const QList<double> weights = state::kochWeights(chars, session_->progress());
    sent_ = state::kochGroups(chars, weights, groupCount(s), groupSize(s), random_);
    // The old copy is cleared before the phase changes, so whatever reacts to `phaseChanged`
    // already finds an empty one. `sent_` has no signal of its own and is announced by
    // `resultChanged` below, which is also needed when a copy is restarted in Tocando and the
    // phase signal stays silent.
    setTyped(QString());
    result_.reset();
    comparison_.reset({});
    startedAt_ = now();
    setPhase(Tocando);
    emit resultChanged();
    focusTimer_.start();
    // The call sign VVV, the separator BT and the closing AR are heard but never graded.
    play(QStringLiteral("VVV = ") + sent_ + QStringLiteral(" +"));
}

void KochModel::stop() {
    if (player_)
        player_->stop();
}

void KochModel::grade() {
    // Only an open copy can be graded, so a second call cannot log the same copy twice.
    if (phase_ != Tocando || !session_)
        return;
    stop();
    // A focus request still waiting would otherwise reach the copy area after the result is shown.
    focusTimer_.stop();
    result_ = state::align(sent_, typed_);
    comparison_.reset(result_->aligned);
    setPhase(Resultado);
    emit resultChanged();

    const int n = lesson();
    state::PracticeEntry entry;
    // Read once, so the entry's date and its duration end at the same moment.
    const QDateTime moment = now();
    entry.date = state::practiceDate(moment);
    entry.kind = QStringLiteral("koch");
    entry.detail = QStringLiteral("Lição %1").arg(n);
    entry.accuracy = result_->accuracy;
    entry.wpm = session_->settings().listenWpm;
    entry.chars = result_->total;
    // Milliseconds are rounded to the nearest second: 61,499 gives 61 and 61,500 gives 62.
    entry.seconds = int(std::lround(double(startedAt_.msecsTo(moment)) / 1000.0));
    state::ProgressStore &progress = session_->progressStore();
    // The character statistics are updated first and the log entry is added to that result, so the
    // store is set once with both.
    state::Progress next = state::withAlignment(progress.value(), *result_, state::Direction::Rx);
    progress.set(state::withPracticeEntry(next, entry));
    saving_.wrote(progress);
}

void KochModel::takeNext() {
    if (!canTakeNext())
        return;
    // The result itself stays until the next `start`; leaving Resultado is what makes
    // `canTakeNext` false again.
    setLesson(lesson() + 1);
    setPhase(Pronto);
}

void KochModel::previousLesson() {
    if (canGoBack())
        setLesson(lesson() - 1);
}

void KochModel::followingLesson() {
    if (canGoForward())
        setLesson(lesson() + 1);
}

} // namespace tonikey::ui
