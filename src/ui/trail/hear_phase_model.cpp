/*
 * Runs a listening quiz round by round. next draws a question, mixes it with wrong options,
 * publishes them and plays it; choose scores one answer, marks the options, records progress and
 * starts a timer. A right answer leads on to next by itself, while a wrong one only replays the
 * item, so next must then be called from outside. question_ and answer_ hold the state of the
 * round: both set means it is decided, and next clears the answer.
 */
#include "ui/trail/hear_phase_model.h"

#include "morse/morse.h"
#include "state/mastery.h"
#include "ui/trail/goal_row.h"
#include "ui/trail/know_phase_model.h"

#include <algorithm>

namespace tonikey::ui {

namespace {

bool isSingleDigit(const QString &text) {
    return text.size() == 1 && text[0].isDigit();
}

} // namespace

HearPhaseModel::HearPhaseModel(const TrailServices &services, const curriculum::Stage &stage,
                               const QList<curriculum::Item> &items,
                               const QList<curriculum::Item> &review, std::function<void()> moveOn,
                               QObject *parent)
    : QObject(parent), services_(services), stage_(stage), items_(items), review_(review),
      moveOn_(std::move(moveOn)), player_(new PhasePlayer(services.keying, this)),
      options_(ValueListModel::of<HearOption>(this)),
      revealedSigns_(ValueListModel::of<SignColumn>(this)),
      goals_(ValueListModel::of<GoalRow>(this)), openedMs_(services.elapsed()) {
    nextTimer_.setSingleShot(true);
    nextTimer_.setInterval(rightNextMs);
    connect(&nextTimer_, &QTimer::timeout, this, &HearPhaseModel::next);
    replayTimer_.setSingleShot(true);
    replayTimer_.setInterval(wrongReplayMs);
    connect(&replayTimer_, &QTimer::timeout, this, &HearPhaseModel::repeat);
    // Without a progress record there is nothing to subscribe to, and the goals are filled just
    // once, below.
    if (services_.progress)
        subscription_ = services_.progress->subscribe([this] { refreshGoals(); });
    refreshGoals();
}

HearPhaseModel::~HearPhaseModel() {
    // Ended first: the visit stored below must not refresh goals nobody will see.
    subscription_.reset();
    player_->stop();
    // Four right of five gives 0.8; the cast keeps integer division from making that 0. The
    // threshold also rules out dividing by zero.
    if (answers_ >= entryThreshold)
        services_.addVisit(stage_.title + QStringLiteral(" · ouvir"), double(right_) / answers_,
                           services_.settings().listenWpm, answers_, openedMs_);
}

HearPhaseModel::Verdict HearPhaseModel::verdict() const {
    if (!answer_ || !question_)
        return Verdict::None;
    return *answer_ == question_->text ? Verdict::Right : Verdict::Wrong;
}

QString HearPhaseModel::revealed() const {
    return question_ ? withoutBrackets(question_->text) : QString();
}

bool HearPhaseModel::goalMet() const {
    const state::Progress &progress = services_.progressRecord();
    for (const curriculum::Item &item : items_)
        if (state::itemStats(progress, stage_.id, item.text).rx < stage_.goal.rx)
            return false;
    // With no items the loop finds nothing unmet, so an empty list is turned into not met here.
    return !items_.isEmpty();
}

void HearPhaseModel::start() {
    if (!question_)
        next();
}

void HearPhaseModel::next() {
    // When next is called by hand, a timer still running would skip past the new question or play
    // it a second time.
    nextTimer_.stop();
    replayTimer_.stop();
    if (items_.isEmpty())
        return;
    const QString avoid = question_ ? question_->text : QString();
    curriculum::Item picked;
    // A draw below 0.25, say 0.1, takes an item from review_; 0.6 goes to pickItem, which also
    // serves whenever review_ is empty.
    if (!review_.isEmpty() && services_.random() < reviewShare)
        picked = review_[state::drawIndex(services_.random, review_.size())];
    else
        picked = state::pickItem(items_, stage_, services_.progressRecord(), state::Direction::Rx,
                                 avoid, services_.random);
    QList<curriculum::Item> pool;
    for (const curriculum::Item &item : items_ + review_) {
        const bool seen = std::any_of(pool.begin(), pool.end(), [&](const curriculum::Item &p) {
            return p.text == item.text;
        });
        // The picked text is left out and repeats are dropped, so no two options have the same
        // text and just one can be right.
        if (item.text != picked.text && !seen)
            pool.append(item);
    }
    QList<curriculum::Item> choices{picked};
    // mid takes fewer when the pool is short: two different items and no review give one wrong
    // option, two options in all.
    choices.append(state::shuffle(pool, services_.random).mid(0, 3));
    choices = state::shuffle(choices, services_.random);

    question_ = picked;
    answer_.reset();
    optionRows_.clear();
    for (qsizetype i = 0; i < choices.size(); ++i) {
        const QString &text = choices[i].text;
        optionRows_.append({text, withoutBrackets(text),
                            isSingleDigit(text) ? QString() : QString::number(i + 1),
                            HearOption::Plain});
    }
    publishOptions();
    revealedSigns_->setRows(signColumns(picked.text));
    emit changed();
    player_->play(picked.text);
}

void HearPhaseModel::choose(int option) {
    // A set answer_ blocks a second choice, so a round is counted and recorded once.
    if (!question_ || answer_ || option < 0 || option >= optionRows_.size())
        return;
    const QString chosen = optionRows_[option].text;
    const bool right = chosen == question_->text;
    answer_ = chosen;
    ++answers_;
    if (right)
        ++right_;
    for (HearOption &row : optionRows_) {
        if (row.text == question_->text)
            row.look = HearOption::Right;
        else if (row.text == chosen)
            row.look = HearOption::Wrong;
        else
            row.look = HearOption::Faded;
    }
    publishOptions();
    emit changed();
    if (services_.progress) {
        state::recordItem(*services_.progress, stage_.id, question_->text, state::Direction::Rx,
                          right);
        const QStringList tokens = morse::tokenize(question_->text);
        // A text of several tokens counts for the item alone; no single character can be credited
        // with the answer.
        if (tokens.size() == 1)
            state::recordChar(*services_.progress, tokens[0], right, state::Direction::Rx);
    }
    if (right)
        nextTimer_.start();
    else
        replayTimer_.start();
}

bool HearPhaseModel::chooseKey(const QString &text) {
    if (text.isEmpty())
        return false;
    const QString upper = text.toUpper();
    for (qsizetype i = 0; i < optionRows_.size(); ++i) {
        // Text wins over position: with options 5, 3, A, K the key 3 chooses the second. Without a
        // 3 among them it would choose the third.
        if (optionRows_[i].text == upper) {
            choose(int(i));
            return true;
        }
    }
    bool isNumber = false;
    const int position = upper.toInt(&isNumber);
    if (isNumber && upper.size() == 1 && position >= 1 && position <= optionRows_.size()) {
        choose(position - 1);
        return true;
    }
    return false;
}

bool HearPhaseModel::handleKey(int key, const QString &text, int modifiers, bool) {
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (key == Qt::Key_Space) {
        repeat();
        return true;
    }
    return started() && chooseKey(text);
}

void HearPhaseModel::repeat() {
    if (question_)
        player_->play(question_->text);
}

void HearPhaseModel::moveOn() {
    if (moveOn_)
        moveOn_();
}

void HearPhaseModel::refreshGoals() {
    goals_->setRows(goalRows(stage_, items_, services_.progressRecord(), state::Direction::Rx));
    emit changed();
}

void HearPhaseModel::publishOptions() {
    options_->setRows(optionRows_);
}

} // namespace tonikey::ui
