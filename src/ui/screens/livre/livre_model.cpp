/*
 * Backs a free keying screen: the decoder's output is passed to the teleprinter model, counted,
 * timed and played back. Every decoder change runs through onDecoderChanged(), which updates the
 * teleprinter first and then emits the signals that make the getters be read again. One TextPlayer
 * serves the whole text, the loop and single letters, so looping_ and hearing_ record which of
 * them a playback belongs to. The player's finished signal leads to onPlayEnded(), which drives
 * the loop through a pause timer. Without services or an audio client there is no player, and the
 * rest still runs.
 */
#include "ui/screens/livre/livre_model.h"

#include "audio/text_player.h"
#include "morse/morse.h"
#include "ui/keyed/keying_services.h"

#include <QVariantMap>
#include <algorithm>
#include <cmath>

namespace tonikey::ui {

namespace {

const QString fallbackCall = QStringLiteral("PR8JVN");
const QStringList suggestionWords{QStringLiteral("CQ"),  QStringLiteral("DE"),
                                  QStringLiteral("73"),  QStringLiteral("TU"),
                                  QStringLiteral("5NN"), QStringLiteral("QTH")};

} // namespace

LivreModel::LivreModel(QObject *parent) : LivreModel(KeyingServices::provided(), parent) {}

LivreModel::LivreModel(KeyingServices *services, QObject *parent)
    : QObject(parent), services_(services),
      decoder_(new LiveDecoder([this](const audio::DecodedEntry &, const QString &) { onEntry(); },
                               this)),
      teleprinter_(new TeleprinterModel(this)) {
    connect(decoder_, &LiveDecoder::changed, this, &LivreModel::onDecoderChanged);
    if (services_) {
        connect(services_, &KeyingServices::settingsChanged, this, &LivreModel::settingsChanged);
        if (auto *client = services_->audio()) {
            player_ = std::make_unique<audio::TextPlayer>(*client, services_->listeningSpeeds());
            connect(player_.get(), &audio::TextPlayer::playingChanged, this,
                    &LivreModel::playbackChanged);
            connect(player_.get(), &audio::TextPlayer::finished, this, &LivreModel::onPlayEnded);
        }
    }
    decoder_->attach(services_ ? services_->audio() : nullptr);

    // rhythm() measures up to clockMs_, not to now(), so the figure stays steady between ticks of
    // the timer.
    clockMs_ = now();
    clockTimer_.setInterval(clockIntervalMs);
    connect(&clockTimer_, &QTimer::timeout, this, [this] {
        clockMs_ = now();
        emit statsChanged();
    });
    clockTimer_.start();
    loopPause_.setSingleShot(true);
    connect(&loopPause_, &QTimer::timeout, this, &LivreModel::startPass);
}

LivreModel::~LivreModel() {
    stopLoop();
}

void LivreModel::setClock(std::function<double()> nowMs) {
    clock_ = std::move(nowMs);
    // Reads the new clock at once, so clockMs_ does not keep a time from the old one. startMs_ is
    // left alone, so the clock has to be set before the first keyed entry.
    clockMs_ = now();
}

double LivreModel::now() const {
    if (clock_)
        return clock_();
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void LivreModel::onEntry() {
    // Every keyed entry counts, the error sign and word spaces included; typing never calls here.
    if (!startMs_)
        startMs_ = now();
}

void LivreModel::onDecoderChanged() {
    // Elements only grow the pending pattern; the teleprinter rebuilds when the output changes.
    if (const auto &output = decoder_->output(); output != teleprinter_->shown()) {
        // Set before the teleprinter makes the new character, which pops in from the start.
        freshIndex_ =
            output.size() > teleprinter_->shown().size() ? static_cast<int>(output.size()) - 1 : -1;
        teleprinter_->follow(output);
        emit freshIndexChanged();
    }
    emit textChanged();
    emit statsChanged();
    emit playbackChanged();
    const QString pattern = letterPattern();
    // Identifies the shown letter by entry count, pattern and source, so that letterSerial_ also
    // advances when the same letter comes twice: typing A twice gives "1.-t", then "2.-t". The
    // suffix keeps a typed letter apart from a pending pattern. An emptied display has an empty
    // key and advances the serial too.
    const QString key = pattern.isEmpty() ? QString()
                                          : QString::number(decoder_->count()) + pattern +
                                                (decoder_->pending().isEmpty() ? u't' : u'p');
    if (key != lastLetterKey_) {
        lastLetterKey_ = key;
        ++letterSerial_;
    }
    emit letterChanged();
}

QString LivreModel::placeholder() const {
    const QString call = services_ ? services_->myCall().trimmed() : QString();
    return QStringLiteral("Comece a manipular, ou digite no campo abaixo. Tente CQ CQ DE ") +
           (call.isEmpty() ? fallbackCall : call);
}

int LivreModel::characters() const {
    const auto &out = decoder_->output();
    return static_cast<int>(
        std::count_if(out.begin(), out.end(), [](const auto &e) { return !e.isSpace(); }));
}

int LivreModel::unreadable() const {
    const auto &out = decoder_->output();
    return static_cast<int>(std::count_if(out.begin(), out.end(),
                                          [](const auto &e) { return e.ch == unreadableMark; }));
}

QString LivreModel::rhythm() const {
    const auto &out = decoder_->output();
    // Typed entries are left out because they never start the clock either.
    const auto keyed = std::count_if(out.begin(), out.end(),
                                     [](const auto &e) { return !e.isSpace() && !e.typed; });
    if (!startMs_ || keyed <= 4)
        return QStringLiteral("—");
    // The floor of one second avoids dividing by zero, and covers a startMs_ taken after the last
    // tick, which makes the difference negative. 25 characters in 60 s give 25 / 5 / 1 = 5; 5
    // characters in 0.2 s count as one second and give 60.
    const double minutes = std::max((clockMs_ - *startMs_) / 60000.0, 1.0 / 60);
    return QString::number(std::lround(static_cast<double>(keyed) / 5 / minutes));
}

void LivreModel::setTypeBarFocused(bool focused) {
    if (focused == typeBarFocused_)
        return;
    typeBarFocused_ = focused;
    // shownTyped() depends on the focus, so the letter's key and serial must be worked out again.
    // The output is unchanged, so the teleprinter is not touched.
    onDecoderChanged();
}

// The one rule by which heading, pattern and caption agree on what is shown: a pending pattern
// wins, and a typed letter shows only while the field has focus and that letter is the last entry.
std::optional<audio::DecodedEntry> LivreModel::shownTyped() const {
    const auto &out = decoder_->output();
    if (!decoder_->pending().isEmpty() || !typeBarFocused_ || out.isEmpty())
        return std::nullopt;
    if (const auto &last = out.last(); last.typed && !last.isSpace())
        return last;
    return std::nullopt;
}

QString LivreModel::letterHeading() const {
    return shownTyped() ? QStringLiteral("Última letra digitada")
                        : QStringLiteral("Letra em formação");
}

QString LivreModel::letterPattern() const {
    if (!decoder_->pending().isEmpty())
        return decoder_->pending();
    const auto typed = shownTyped();
    return typed ? typed->pattern : QString();
}

QString LivreModel::letterCaption() const {
    if (!decoder_->pending().isEmpty())
        return morse::displayPattern(decoder_->pending());
    if (const auto typed = shownTyped())
        return shownCharacter(typed->ch) + QStringLiteral("  ") +
               morse::displayPattern(typed->pattern);
    return {};
}

// What the loop plays. It can be empty while the text is not, if every character is unreadable;
// canLoop() is then false although canHear() can be true.
QString LivreModel::textWithoutUnreadable() const {
    return decoder_->text().remove(unreadableMark).trimmed();
}

bool LivreModel::hearing() const {
    // hearing_ only says that hear() started the latest playback. It is set even without a player,
    // so the player has to confirm that something is playing.
    return hearing_ && !looping_ && player_ && player_->playing();
}

bool LivreModel::canHear() const {
    return !looping_ && !decoder_->text().trimmed().isEmpty();
}

bool LivreModel::canLoop() const {
    // Stays true during a loop even if the text has been emptied, so that the loop can still be
    // stopped.
    return looping_ || !textWithoutUnreadable().isEmpty();
}

double LivreModel::keyerWpm() const {
    return services_ ? services_->keyerWpm() : state::defaultSettings()->keyerWpm;
}

double LivreModel::charGapUnits() const {
    return services_ ? services_->charGapUnits() : state::defaultSettings()->charGapUnits;
}

QVariantList LivreModel::suggestions() const {
    QVariantList list;
    for (const QString &w : suggestionWords) {
        QStringList patterns;
        for (const QChar c : w)
            patterns << morse::patternOf(QString(c)).value_or(QString());
        list << QVariantMap{{QStringLiteral("text"), w},
                            {QStringLiteral("tooltip"), patterns.join(u' ')}};
    }
    return list;
}

// Does nothing without a player, and then no finished signal follows. A caller that relies on one
// must handle that itself, as startPass() does.
void LivreModel::play(const QString &text, double wpm) {
    if (player_)
        player_->play(text, wpm);
}

void LivreModel::hear() {
    if (hearing()) {
        player_->stop();
        return;
    }
    if (!canHear())
        return;
    play(decoder_->text(), keyerWpm());
    // Set after play(): if starting this text ends an earlier playback, onPlayEnded() clears the
    // flag, and would undo it if it were set before.
    hearing_ = true;
    emit playbackChanged();
}

void LivreModel::toggleLoop() {
    if (looping_) {
        stopLoop();
        return;
    }
    if (!canLoop())
        return;
    looping_ = true;
    hearing_ = false;
    emit playbackChanged();
    startPass();
}

// Each pass plays the text of its own moment, so what was keyed meanwhile joins the next one.
void LivreModel::startPass() {
    if (!looping_)
        return;
    const QString text = textWithoutUnreadable();
    // The text may have been erased since the last pass; the loop then ends instead of pausing
    // forever over nothing.
    if (text.isEmpty()) {
        stopLoop();
        return;
    }
    play(text);
    // With no player nothing will report an end, so the pass counts as over at once and the loop
    // goes on from pause to pause.
    if (!player_)
        onPlayEnded();
}

// The pass ended (or a letter clicked during it replaced it): pause, then go on. The schedule
// already ends with one character gap, so the pause makes up the rest of 3 s of silence.
void LivreModel::onPlayEnded() {
    hearing_ = false;
    emit playbackChanged();
    // A letter played during the pause also ends here. The running pause keeps its time instead of
    // starting over.
    if (!looping_ || loopPause_.isActive())
        return;
    const auto speeds = services_ ? services_->listeningSpeeds()() : audio::ListeningSpeeds{};
    // The gap is converted from seconds to milliseconds: a gap of 0.3 s leaves a timer of 3000 -
    // 300 = 2700 ms, and one longer than 3 s leaves 0, never a negative interval.
    const double gapMs = morse::spacingFor(speeds.listenWpm, speeds.effectiveWpm).charGap * 1000;
    loopPause_.start(static_cast<int>(std::lround(std::max(0.0, loopSilenceMs - gapMs))));
}

void LivreModel::stopLoop() {
    const bool was = looping_;
    // Cleared before the player is stopped, so that a finished signal caused by the stop does not
    // start another pause.
    looping_ = false;
    loopPause_.stop();
    if (was) {
        if (player_)
            player_->stop();
        emit playbackChanged();
    }
}

void LivreModel::clear() {
    stopLoop();
    // stopLoop() stops the player only if a loop was on, so a playback started by hear() or by a
    // letter is stopped here.
    if (player_ && player_->playing())
        player_->stop();
    hearing_ = false;
    // Forgotten before the decoder is emptied, so that anything refreshed by the decoder's change
    // already finds no start time.
    startMs_.reset();
    decoder_->clear();
}

void LivreModel::playEntry(int index) {
    const auto &out = decoder_->output();
    if (index < 0 || index >= out.size())
        return;
    const audio::DecodedEntry &e = out[index];
    if (e.isSpace() || e.ch == unreadableMark)
        return;
    // Otherwise the letter would pass for the playback of hear(), and the next hear() would stop
    // it instead of playing the text.
    hearing_ = false;
    play(e.ch);
}

LivreModel::KeyOutcome LivreModel::typeKey(int key, int modifiers, const QString &text) {
    // Shift is not in the mask, so shifted characters are still typed while shortcuts go to the
    // platform.
    if (modifiers & (Qt::MetaModifier | Qt::ControlModifier | Qt::AltModifier))
        return LeaveToPlatform;
    switch (key) {
    case Qt::Key_Escape:
        return LeaveField;
    case Qt::Key_Backspace:
        decoder_->erase();
        return Handled;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // The last word as the text stands, so a second Space plays it again.
        QString full = decoder_->text();
        while (!full.isEmpty() && full.back().isSpace())
            full.chop(1);
        // From "CQ DE " the loop above leaves "CQ DE"; the last blank is at 2, so the word is
        // "DE". With no blank the index is -1 and mid(0) takes the whole text. A word made only of
        // unreadable marks becomes empty and is not played.
        const qsizetype blank = full.lastIndexOf(u' ');
        const QString word = full.mid(blank + 1).remove(unreadableMark);
        decoder_->type(QStringLiteral(" "));
        if (!word.isEmpty()) {
            hearing_ = false;
            play(word);
        }
        return Handled;
    }
    default:
        break;
    }
    if (text.size() == 1 && text.front().isPrint()) {
        decoder_->type(text.toUpper());
        return Handled;
    }
    return LeaveToPlatform;
}

void LivreModel::typeText(const QString &text) {
    // Goes character by character, turning line breaks and tabs into plain spaces. Unlike the
    // Space key in typeKey(), a space here does not play the word before it.
    for (const QChar c : text)
        decoder_->type(c.isSpace() ? QStringLiteral(" ") : QString(c).toUpper());
}

void LivreModel::setKeyerWpm(double wpm) {
    // NaN would pass through std::clamp unchanged and end up in the settings.
    if (!services_ || !std::isfinite(wpm))
        return;
    const double v = std::clamp(std::round(wpm), 5.0, 40.0);
    services_->updateSettings([v](state::Settings &s) { s.keyerWpm = v; });
}

void LivreModel::setCharGapUnits(double units) {
    if (!services_ || !std::isfinite(units))
        return;
    // Rounds to quarter units, then limits: 2.6 becomes 10.4, 10 and so 2.5, while 1.2 becomes
    // 1.25 and is raised to 1.5.
    const double v = std::clamp(std::round(units * 4) / 4, 1.5, 3.5);
    services_->updateSettings([v](state::Settings &s) { s.charGapUnits = v; });
}

} // namespace tonikey::ui
