#include "ui/keyed/keyed_text_exercise.h"

#include "morse/morse.h"
#include "ui/keyed/keying_services.h"

#include <QVariantMap>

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
          [this](const audio::DecodedEntry &e, const QString &) { onEntry(e); }, this)) {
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
    status_.clear();
    locked_ = false;
    lockTimer_.stop();
    emit textChanged();
    emit stateChanged();
}

QVariantList KeyedTextExercise::cells() const {
    QVariantList cells;
    qsizetype position = 0;
    for (const QString &token : tokens_) {
        if (token == morse::wordSeparator) {
            cells << QVariantMap{{QStringLiteral("separator"), true}};
            continue;
        }
        QString state;
        QString shownSent;
        if (position < sent_.size()) {
            const QString &s = sent_[position];
            state = s == token ? QStringLiteral("ok") : QStringLiteral("wrong");
            shownSent = s == QLatin1String("*") ? QStringLiteral("?") : withoutBrackets(s);
        } else if (position == sent_.size() && status_.isEmpty()) {
            state = QStringLiteral("current");
        } else {
            state = QStringLiteral("faint");
        }
        cells << QVariantMap{
            {QStringLiteral("separator"), false},
            {QStringLiteral("ch"), withoutBrackets(token)},
            {QStringLiteral("pattern"), morse::patternOf(token).value_or(QString())},
            {QStringLiteral("state"), state},
            {QStringLiteral("sent"), shownSent}};
        ++position;
    }
    return cells;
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
        status_ = lastOk_ ? QStringLiteral("ok") : QStringLiteral("bad");
        lockTimer_.start(lastOk_ ? okPauseMs : badPauseMs);
    }
    emit stateChanged();
}

void KeyedTextExercise::backspace() {
    if (!locked_)
        dropLast();
}

void KeyedTextExercise::dropLast() {
    if (sent_.isEmpty())
        return;
    sent_.removeLast();
    emit stateChanged();
}

void KeyedTextExercise::finishPause() {
    const QStringList sent = sent_;
    locked_ = false;
    status_.clear();
    sent_.clear();
    emit stateChanged();
    emit result(lastOk_, sent, targets_);
}

} // namespace tonikey::ui
