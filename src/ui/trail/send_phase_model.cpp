/*
 * Runs a loop of drawing an item, letting the exercise key it, recording the graded attempt and
 * drawing again. choose() sets the current item and hands its text to the exercise, whose result
 * signal leads to onResult(). A right attempt goes back to choose(), while a wrong one keeps the
 * item and turns the guide on. Changes in the progress store refresh the goal rows through a
 * subscription.
 */
#include "ui/trail/send_phase_model.h"

#include "state/mastery.h"
#include "ui/trail/goal_row.h"

namespace tonikey::ui {

void recordKeyedChars(state::ProgressStore &store, const QStringList &sent,
                      const QStringList &expected) {
    // The loop runs over the expected signs, so surplus sent signs are ignored: A sent for A N
    // records A as right and N as wrong.
    for (qsizetype i = 0; i < expected.size(); ++i)
        state::recordChar(store, expected[i], i < sent.size() && sent[i] == expected[i],
                          state::Direction::Tx);
}

SendPhaseModel::SendPhaseModel(const TrailServices &services, const curriculum::Stage &stage,
                               const QList<curriculum::Item> &items,
                               const QList<curriculum::Item> &review, QObject *parent)
    : QObject(parent), services_(services), stage_(stage), items_(items), review_(review),
      player_(new PhasePlayer(services.keying, this)),
      exercise_(new KeyedTextExercise(services.keying, this)),
      goals_(ValueListModel::of<GoalRow>(this)) {
    connect(exercise_, &KeyedTextExercise::result, this, &SendPhaseModel::onResult);
    if (services_.progress)
        subscription_ = services_.progress->subscribe([this] { refreshGoals(); });
    // Without a progress store there is no subscription, so this call is what fills the rows.
    refreshGoals();
    choose();
}

SendPhaseModel::~SendPhaseModel() {
    player_->stop();
}

void SendPhaseModel::setGuide(bool on) {
    if (on == guide_)
        return;
    guide_ = on;
    emit guideChanged();
}

QString SendPhaseModel::resultText() const {
    if (result_ == Result::Right)
        return QStringLiteral("Perfeito!");
    if (result_ == Result::Wrong)
        return QStringLiteral("Você enviou %1 — tente de novo").arg(sent_);
    return {};
}

void SendPhaseModel::choose() {
    if (items_.isEmpty())
        return;
    // With a review list, a draw of 0.19 takes a review item and 0.2 does not; an empty list uses
    // up no draw here.
    if (!review_.isEmpty() && services_.random() < reviewShare)
        item_ = review_[state::drawIndex(services_.random, review_.size())];
    else
        item_ = state::pickItem(items_, stage_, services_.progressRecord(), state::Direction::Tx,
                                item_.text, services_.random);
    exercise_->setText(item_.text);
    setGuide(state::itemStats(services_.progressRecord(), stage_.id, item_.text).tx == 0);
    emit itemChanged();
}

void SendPhaseModel::next() {
    result_ = Result::None;
    emit resultChanged();
    choose();
}

void SendPhaseModel::model() {
    player_->play(item_.text, services_.settings().keyerWpm);
}

// Recording must come before choose(), which replaces item_ and would credit the attempt to the
// wrong item.
void SendPhaseModel::onResult(bool ok, const QStringList &sent, const QStringList &expected) {
    if (services_.progress) {
        state::recordItem(*services_.progress, stage_.id, item_.text, state::Direction::Tx, ok);
        recordKeyedChars(*services_.progress, sent, expected);
    }
    result_ = ok ? Result::Right : Result::Wrong;
    sent_ = withoutBrackets(sent.join(QString()));
    // The serial rises with each attempt, so two equal results in a row can still be told apart.
    ++serial_;
    emit resultChanged();
    if (ok)
        choose();
    else
        setGuide(true);
}

void SendPhaseModel::refreshGoals() {
    goals_->setRows(goalRows(stage_, items_, services_.progressRecord(), state::Direction::Tx));
}

} // namespace tonikey::ui
