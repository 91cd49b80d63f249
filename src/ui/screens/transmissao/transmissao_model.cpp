/*
 * Runs one visit of sending practice. produce() draws a text from the selected source, the
 * exercise reports the keyed result to textFinished(), and that report updates the stored
 * progress, the counters on screen and, after each full batch, a practice entry. Two sets of
 * totals run side by side: one covers the whole visit and feeds the accuracy figures, the other
 * restarts with each logged entry. Session and services are held through guarded pointers, so once
 * the session is gone default settings are used and nothing is recorded.
 */
#include "ui/screens/transmissao/transmissao_model.h"

#include "audio/text_player.h"
#include "state/grading.h"
#include "state/progress.h"
#include "ui/keyed/keying_services.h"
#include "ui/shell/app_session.h"

#include <cmath>

namespace tonikey::ui {

namespace {

state::SendingSource sendingSource(TransmissaoModel::Source source) {
    // The cast goes by position, so both enums must list the sources in the same order; a source
    // added to one belongs at the same place in the other.
    return static_cast<state::SendingSource>(source);
}

} // namespace

TransmissaoModel::TransmissaoModel(QObject *parent)
    : TransmissaoModel(AppSession::current(), KeyingServices::provided(), state::systemRandom(),
                       parent) {}

TransmissaoModel::TransmissaoModel(AppSession &session, KeyingServices *services,
                                   state::RandomSource random, QObject *parent)
    : QObject(parent), session_(&session), services_(services), random_(std::move(random)) {
    // Without services or an audio client player_ stays null: playing() then reports false and
    // playModel() does nothing.
    if (services_) {
        if (auto *client = services_->audio()) {
            player_ = std::make_unique<audio::TextPlayer>(*client, services_->listeningSpeeds());
            connect(player_.get(), &audio::TextPlayer::playingChanged, this,
                    &TransmissaoModel::playingChanged);
        }
    }
    connect(&session, &AppSession::recordsChanged, this, &TransmissaoModel::settingsChanged);
    // produce() reads ownText_, so it has to be filled before the first draw below.
    ownText_ = state::initialOwnText(session.settings());
    recordStart_ = now();
    produce();
}

// The player stops its sound as it goes; texts since the last record are not logged.
TransmissaoModel::~TransmissaoModel() = default;

void TransmissaoModel::setClock(std::function<QDateTime()> now) {
    clock_ = std::move(now);
    // The batch start is taken again so that an entry's duration is measured on one clock only.
    // The parameter hides the method of the same name, hence the qualified call.
    recordStart_ = TransmissaoModel::now();
}

QDateTime TransmissaoModel::now() const {
    return clock_ ? clock_() : QDateTime::currentDateTimeUtc();
}

QStringList TransmissaoModel::sourceLabels() const {
    QStringList labels;
    for (const state::SendingSourceInfo &info : state::sendingSources())
        labels << QString::fromUtf8(info.label);
    return labels;
}

void TransmissaoModel::setOwnText(const QString &text) {
    const QString upper = text.toUpper();
    // Compared after upper-casing, so "cq" typed over "CQ" announces nothing. The text to key
    // stays as it is until the next produce().
    if (upper == ownText_)
        return;
    ownText_ = upper;
    emit ownTextChanged();
}

void TransmissaoModel::setShowCode(bool on) {
    if (on == showCode_)
        return;
    showCode_ = on;
    emit showCodeChanged();
}

QString TransmissaoModel::accuracyText() const {
    if (finished_ == 0 || expectedChars_ == 0)
        return QStringLiteral("—");
    // 47 right of 50 expected gives "94". The test above also keeps a visit whose texts had no
    // expected characters from dividing by zero.
    return QString::number(std::lround(100.0 * rightChars_ / expectedChars_));
}

QString TransmissaoModel::accuracyUnit() const {
    return accuracyText() == QStringLiteral("—") ? QString() : QStringLiteral("%");
}

QString TransmissaoModel::perfectUnit() const {
    return QStringLiteral("/ %1").arg(finished_);
}

double TransmissaoModel::keyerWpm() const {
    return session_ ? session_->settings().keyerWpm : state::defaultSettings()->keyerWpm;
}

bool TransmissaoModel::playing() const {
    return player_ && player_->playing();
}

void TransmissaoModel::produce() {
    const state::Settings &settings = session_ ? session_->settings() : *state::defaultSettings();
    text_ = state::sendingText(sendingSource(source_), settings, ownText_, random_);
    emit textChanged();
}

void TransmissaoModel::selectSource(int source) {
    // The number arrives as a plain int from the view, so it is checked before it becomes a
    // Source. Choosing the current source again still draws a new text, without sourceChanged.
    if (source < Radio || source > Livre)
        return;
    if (source_ != Source(source)) {
        source_ = Source(source);
        emit sourceChanged();
    }
    produce();
}

void TransmissaoModel::useOwnText() {
    if (source_ != Livre) {
        source_ = Livre;
        emit sourceChanged();
    }
    produce();
}

void TransmissaoModel::skip() {
    produce();
}

void TransmissaoModel::playModel() {
    if (player_)
        player_->play(text_, keyerWpm());
}

void TransmissaoModel::textFinished(bool ok, const QStringList &sent, const QStringList &expected) {
    if (!session_)
        return;
    state::ProgressStore &progress = session_->progressStore();
    // Each keyed character against the one expected there; an unreadable one ("*") has no code,
    // so the tokenizer drops it and the character expected there counts as missed.
    const state::Alignment alignment = state::align(expected.join(QString()), sent.join(QString()));
    // Changes gather in this copy and reach the store in one set() below, so a tenth text's
    // statistics and its practice entry are written together.
    state::Progress next = state::withAlignment(progress.value(), alignment, state::Direction::Tx);

    int right = 0;
    // Compared position by position: K, M, R expected and K, *, R sent gives 2 right. Positions
    // missing from a shorter answer still count in the expected total.
    for (qsizetype i = 0; i < expected.size() && i < sent.size(); ++i)
        right += sent[i] == expected[i] ? 1 : 0;
    perfect_ += ok ? 1 : 0;
    ++finished_;
    expectedChars_ += int(expected.size());
    rightChars_ += right;
    recordExpected_ += int(expected.size());
    recordRight_ += right;

    if (finished_ % textsPerRecord == 0) {
        const QDateTime moment = now();
        state::PracticeEntry entry;
        entry.date = state::practiceDate(moment);
        entry.kind = QStringLiteral("transmissao");
        entry.detail = state::sendingSourceLabel(sendingSource(source_));
        // A fraction here, not the percentage of accuracyText(): 188 right of 200 is stored as
        // 0.94.
        entry.accuracy = recordExpected_ > 0 ? double(recordRight_) / recordExpected_ : 0.0;
        entry.wpm = session_->settings().keyerWpm;
        entry.chars = recordExpected_;
        entry.seconds = int(std::lround(double(recordStart_.msecsTo(moment)) / 1000.0));
        next = state::withPracticeEntry(next, entry);
        recordExpected_ = 0;
        recordRight_ = 0;
        recordStart_ = moment;
    }
    progress.set(std::move(next));
    saving_.wrote(progress);
    emit countsChanged();
    // A text with errors stays in place to be keyed again; its attempt has already been counted
    // above.
    if (ok)
        produce();
}

} // namespace tonikey::ui
