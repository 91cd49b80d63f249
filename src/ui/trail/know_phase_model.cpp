/*
 * Steps through a list of items, showing each one's code, playing it and letting the learner key
 * it back. Movement between items ends in show, which sets the index, stops the player, refills
 * the columns, hands the text to the echo drill and arms a delayed play. The drill reports a
 * reached goal to onMastered, which looks for an item still to be mastered. Leaving goes through
 * moveOn and the callback given at construction.
 */
#include "ui/trail/know_phase_model.h"

#include "morse/morse.h"

namespace tonikey::ui {

QList<SignColumn> signColumns(const QString &text) {
    QList<SignColumn> columns;
    for (const QString &token : signTokens(text)) {
        // A token with no known pattern still gets a column, with an empty code.
        const QString code = morse::patternOf(token).value_or(QString());
        columns.append({withoutBrackets(token), code, morse::displayPattern(code)});
    }
    return columns;
}

QList<IntroItem> introItems(const QList<curriculum::Item> &items) {
    QList<IntroItem> rows;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const curriculum::Item &item = items[i];
        IntroItem row;
        row.text = item.text;
        row.shown = withoutBrackets(item.text);
        row.code = morse::patternOf(item.text).value_or(QString());
        row.gloss = item.shortText;
        // Pairs are 0 and 1, 2 and 3. Of five items the last opens a pair without a partner, so
        // its link is not worked out.
        row.pairStart = i % 2 == 0;
        if (row.pairStart && i + 1 < items.size()) {
            const morse::Relatives relatives = morse::signRelatives(item.text);
            const QString &second = items[i + 1].text;
            row.linked = relatives.mirror == second || relatives.reverse == second;
        }
        rows.append(row);
    }
    return rows;
}

KnowPhaseModel::KnowPhaseModel(const TrailServices &services, const QList<curriculum::Item> &items,
                               std::function<void()> moveOn, QObject *parent)
    : QObject(parent), services_(services), items_(items), moveOn_(std::move(moveOn)),
      player_(new PhasePlayer(services.keying, this)),
      echo_(new EchoDrillModel(services, player_, echoGoal, this)),
      columns_(ValueListModel::of<SignColumn>(this)), intro_(ValueListModel::of<IntroItem>(this)) {
    // show accepts only an index inside the list, so an empty list gets one blank item and
    // position reads 1 / 1. intro_ is filled from the argument and stays without that item.
    if (items_.isEmpty())
        items_.append(curriculum::Item{});
    playTimer_.setSingleShot(true);
    playTimer_.setInterval(playDelayMs);
    connect(&playTimer_, &QTimer::timeout, this, &KnowPhaseModel::playItem);
    echo_->setGoalAction([this] { onMastered(); });
    intro_->setRows(introItems(items));
    show(0);
}

QString KnowPhaseModel::position() const {
    return QStringLiteral("%1 / %2").arg(index_ + 1).arg(items_.size());
}

QString KnowPhaseModel::shown() const {
    return withoutBrackets(item().text);
}

bool KnowPhaseModel::isLong() const {
    return signTokens(item().text).size() > 2;
}

QString KnowPhaseModel::mirror() const {
    return morse::signRelatives(item().text).mirror.value_or(QString());
}

QString KnowPhaseModel::mirrorCode() const {
    return morse::displayPattern(morse::patternOf(mirror()).value_or(QString()));
}

QString KnowPhaseModel::reverse() const {
    return morse::signRelatives(item().text).reverse.value_or(QString());
}

QString KnowPhaseModel::reverseCode() const {
    return morse::displayPattern(morse::patternOf(reverse()).value_or(QString()));
}

QStringList KnowPhaseModel::dots() const {
    QStringList labels;
    for (const curriculum::Item &i : items_)
        labels << withoutBrackets(i.text);
    return labels;
}

QString KnowPhaseModel::nextWord() const {
    return index_ + 1 < items_.size() ? QStringLiteral("próximo") : QStringLiteral("teste");
}

void KnowPhaseModel::show(int index) {
    // next on the last item and previous on the first end here, leaving the current item and its
    // playback untouched.
    if (index < 0 || index >= items_.size())
        return;
    index_ = index;
    player_->stop();
    columns_->setRows(signColumns(item().text));
    echo_->setText(item().text);
    // Starting a running timer restarts it, so paging quickly plays only the item that is stayed
    // on.
    playTimer_.start();
    emit itemChanged();
}

void KnowPhaseModel::next() {
    show(index_ + 1);
}

void KnowPhaseModel::previous() {
    show(index_ - 1);
}

void KnowPhaseModel::advance() {
    if (index_ + 1 < items_.size())
        next();
    else
        moveOn();
}

void KnowPhaseModel::playItem() {
    // A play asked for by hand replaces the delayed one, which would otherwise start the sound
    // again.
    playTimer_.stop();
    player_->play(item().text);
}

void KnowPhaseModel::playText(const QString &text) {
    playTimer_.stop();
    player_->play(text);
}

void KnowPhaseModel::moveOn() {
    playTimer_.stop();
    if (moveOn_)
        moveOn_();
}

bool KnowPhaseModel::handleKey(int key, const QString &, int modifiers, bool autoRepeat) {
    const int held = modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter can leave the phase, so a held key must not run through the items and out; the
        // arrows stop at the ends.
        if (autoRepeat || held)
            return false;
        advance();
        return true;
    case Qt::Key_Right:
        next();
        return true;
    case Qt::Key_Left:
        previous();
        return true;
    case Qt::Key_Space:
        playItem();
        return true;
    default:
        return false;
    }
}

void KnowPhaseModel::onMastered() {
    // Stored before the search, so a sign that is its own mirror is not shown again.
    mastered_.insert(item().text);
    const QString mirrorText = mirror();
    auto indexOf = [this](const QString &text) {
        for (qsizetype i = 0; i < items_.size(); ++i)
            if (items_[i].text == text)
                return int(i);
        return -1;
    };
    const int mirrorIndex = mirrorText.isEmpty() ? -1 : indexOf(mirrorText);
    if (mirrorIndex >= 0 && !mastered_.contains(mirrorText)) {
        show(mirrorIndex);
        return;
    }
    // Searches onward and wraps round: with four items and index 2 it tries 3, 0, 1.
    for (qsizetype step = 1; step < items_.size(); ++step) {
        const int candidate = int((index_ + step) % items_.size());
        if (!mastered_.contains(items_[candidate].text)) {
            show(candidate);
            return;
        }
    }
    // Everything is mastered; without autoAdvance the current item stays until the learner moves.
    if (services_.settings().autoAdvance)
        moveOn();
}

} // namespace tonikey::ui
