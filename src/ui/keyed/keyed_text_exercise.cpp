#include "ui/keyed/keyed_text_exercise.h"

#include "morse/morse.h"
#include "ui/keyed/keying_services.h"

namespace tonikey::ui {

namespace {

QString withoutBrackets(QString token) {
    if (token.size() > 1)
        token.remove(QLatin1Char('<')).remove(QLatin1Char('>'));
    return token;
}

} // namespace

KeyedTextExercise::KeyedTextExercise(QObject *parent)
    : KeyedTextExercise(KeyingServices::provided(), parent) {}

KeyedTextExercise::KeyedTextExercise(KeyingServices *services, QObject *parent)
    : QObject(parent),
      decoder_(new LiveDecoder(
          [this](const audio::DecodedEntry &e, const QString &) { onEntry(e); }, this)),
      cells_(ValueListModel::of<KeyedCell>(this)) {
    lockTimer_.setSingleShot(true);
    connect(&lockTimer_, &QTimer::timeout, this, &KeyedTextExercise::finishPause);
    connect(decoder_, &LiveDecoder::changed, this, &KeyedTextExercise::pendingChanged);
    decoder_->attach(services ? services->audio() : nullptr);
}

void KeyedTextExercise::setText(const QString &text) {
    if (text == text_)
        return;
    text_ = text;
    tokens_ = morse::tokenize(text);
    targets_.clear();
    for (const QString &token : std::as_const(tokens_))
        if (token != morse::wordSeparator)
            targets_ << token;
    sent_.clear();
    status_ = Status::None;
    locked_ = false;
    lockTimer_.stop();
    emit textChanged();
    announce();
}

QList<KeyedCell> KeyedTextExercise::cellRows() const {
    QList<KeyedCell> cells;
    cells.reserve(tokens_.size());
    qsizetype position = 0;
    for (const QString &token : tokens_) {
        KeyedCell cell;
        if (token == morse::wordSeparator) {
            cell.separator = true;
            cells << cell;
            continue;
        }
        if (position < sent_.size()) {
            const QString &s = sent_[position];
            cell.state = s == token ? KeyedCell::State::Ok : KeyedCell::State::Wrong;
            cell.sent = s == QLatin1String("*") ? QStringLiteral("?") : withoutBrackets(s);
        } else if (position == sent_.size() && status_ == Status::None) {
            cell.state = KeyedCell::State::Current;
        }
        cell.ch = withoutBrackets(token);
        cell.pattern = morse::patternOf(token).value_or(QString());
        cells << cell;
        ++position;
    }
    return cells;
}

void KeyedTextExercise::announce() {
    cells_->setRows(cellRows());
    emit stateChanged();
}

void KeyedTextExercise::onEntry(const audio::DecodedEntry &entry) {
    if (locked_ || entry.isSpace() || targets_.isEmpty())
        return;
    if (entry.isErrorSign()) {
        dropLast();
        return;
    }
    sent_ << entry.ch;
    if (sent_.size() == targets_.size()) {
        lastOk_ = sent_ == targets_;
        locked_ = true;
        status_ = lastOk_ ? Status::Ok : Status::Bad;
        lockTimer_.start(lastOk_ ? okPauseMs : badPauseMs);
    }
    announce();
}

void KeyedTextExercise::backspace() {
    if (!locked_)
        dropLast();
}

void KeyedTextExercise::dropLast() {
    if (sent_.isEmpty())
        return;
    sent_.removeLast();
    announce();
}

void KeyedTextExercise::finishPause() {
    const QStringList sent = sent_;
    locked_ = false;
    status_ = Status::None;
    sent_.clear();
    announce();
    emit result(lastOk_, sent, targets_);
}

} // namespace tonikey::ui
