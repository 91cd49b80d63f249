/*
 * Runs the screen of a stage that trains a single text, the learner's name or callsign, through
 * four phases. The stored counts choose the opening phase; after that the phase changes by the
 * learner's choice, by the recognition exercise's callback, by a reset or by the timer. As in
 * EtapaModel, refresh compares two snapshots and announces a delayed move only when something has
 * just been reached. setPhase is the common way into a new phase and cancels whatever was pending.
 */
#include "ui/screens/etapa/etapa_personal_model.h"

#include "state/mastery.h"
#include "ui/screens/etapa/etapa_model.h"
#include "ui/screens/trilha/trilha_model.h"
#include "ui/shell/app_session.h"

namespace tonikey::ui {

EtapaPersonalModel::EtapaPersonalModel(QObject *parent)
    : EtapaPersonalModel(AppSession::current(), sessionTrailServices(AppSession::current()),
                         parent) {}

EtapaPersonalModel::EtapaPersonalModel(AppSession &session, TrailServices services, QObject *parent)
    : QObject(parent), session_(&session), services_(std::move(services)),
      route_(StageRoute::of(session, true)),
      dock_(new CourseDockModel(services_.progress, &session.settingsStore(), this)) {
    const state::Settings &settings = session.settings();
    // value(0) falls back to a default block or item, so a stage without content gives an empty
    // text instead of reading out of bounds.
    if (route_.stage)
        text_ = route_.stage->blocks.value(0).items.value(0).text;
    prepareAdvanceTimer(advanceTimer_, advanceDelayMs);
    connect(&advanceTimer_, &QTimer::timeout, this, &EtapaPersonalModel::perform);
    autoAdvanceSeen_ = settings.autoAdvance;
    if (!route_.stage)
        return;
    dock_->setStageId(route_.stage->id);
    dock_->setTargets({{QStringLiteral("a etapa inteira"), std::nullopt}});
    // A reset always goes back to the introduction. It relies on setPhase rebuilding the exercise
    // even when Conhecer is already the phase.
    dock_->setReaction([this](const CourseDockModel::Target &) { setPhase(Phase::Conhecer); });
    const state::ItemStats stats =
        state::itemStats(services_.progressRecord(), route_.stage->id, text_);
    // With an rx goal of 10, counts of 0 and 0 open Conhecer, rx 3 opens Reconhecer and rx 10
    // opens Transmitir. Having only sent, say rx 0 and tx 2, also opens Reconhecer. Escada is
    // never an opening phase; the learner has to choose it.
    phase_ = stats.rx + stats.tx == 0           ? Phase::Conhecer
             : stats.rx < route_.stage->goal.rx ? Phase::Reconhecer
                                                : Phase::Transmitir;
    buildPhase();
    connect(&session, &AppSession::recordsChanged, this, &EtapaPersonalModel::refresh);
    refresh();
}

EtapaPersonalModel::~EtapaPersonalModel() {
    // Timer and session go quiet before the exercises are deleted, so nothing they record on
    // leaving can call refresh. Deleting them here also happens while the members they were built
    // from still exist.
    advanceTimer_.stop();
    if (session_)
        disconnect(session_, nullptr, this, nullptr);
    delete intro_;
    delete ladder_;
    delete recognise_;
    delete send_;
}

bool EtapaPersonalModel::isName() const {
    // False without a stage too, so the texts that depend on it then fall back to the callsign
    // wording.
    return route_.stage && route_.stage->id == curriculum::stage_id::nome;
}

QString EtapaPersonalModel::word() const {
    return isName() ? QStringLiteral("nome") : QStringLiteral("indicativo");
}

QString EtapaPersonalModel::lead() const {
    if (isName())
        return QStringLiteral("Num contato o outro operador te chama pelo nome, como em OP %1. "
                              "Domine o ritmo dele e você reconhece o seu nome no meio de "
                              "qualquer frase.")
            .arg(text_);
    return QStringLiteral("Seu indicativo é o que você mais vai transmitir e ouvir. Domine o "
                          "ritmo dele e você reconhece sua chamada até no meio de um pileup.");
}

QString EtapaPersonalModel::stageScoreText() const {
    return percentText(score_);
}

QVariantList EtapaPersonalModel::phaseOptions() const {
    // The counts are read from the stored progress on each call, not taken from the last refresh.
    // Without a stage both counts and goals are defaults.
    const state::ItemStats stats =
        route_.stage ? state::itemStats(services_.progressRecord(), route_.stage->id, text_)
                     : state::ItemStats{};
    const curriculum::Goal goal = route_.stage ? route_.stage->goal : curriculum::Goal{};
    // The shown count stops at the goal: rx 14 with a goal of 10 reads "10/10".
    return {
        QVariant::fromValue(PhaseOption{int(Phase::Conhecer), QStringLiteral("1 · Conhecer")}),
        QVariant::fromValue(
            PhaseOption{int(Phase::Escada), QStringLiteral("2 · Escada de velocidade")}),
        QVariant::fromValue(PhaseOption{
            int(Phase::Reconhecer),
            QStringLiteral("3 · Reconhecer %1/%2").arg(std::min(stats.rx, goal.rx)).arg(goal.rx)}),
        QVariant::fromValue(PhaseOption{
            int(Phase::Transmitir),
            QStringLiteral("4 · Transmitir %1/%2").arg(std::min(stats.tx, goal.tx)).arg(goal.tx)}),
    };
}

QString EtapaPersonalModel::headline() const {
    return isName() ? QStringLiteral("Nome dominado!") : QStringLiteral("Indicativo dominado!");
}

QString EtapaPersonalModel::celebrationText() const {
    return QStringLiteral("Você reconhece e transmite %1 com confiança. 73!").arg(text_);
}

QString EtapaPersonalModel::nextLabel() const {
    return route_.next ? QStringLiteral("Próxima: ") + route_.next->title : QString();
}

// Choosing the current phase again is allowed and starts its exercise afresh. The refresh at the
// end stores a snapshot with the new phase, so the change itself cannot start a move.
void EtapaPersonalModel::setPhase(Phase phase) {
    if (!route_.stage)
        return;
    cancelMove();
    phase_ = phase;
    buildPhase();
    emit phaseChanged();
    refresh();
}

void EtapaPersonalModel::openNext() {
    if (route_.next && session_)
        session_->navigate(QStringLiteral("etapa"), route_.next->id);
}

void EtapaPersonalModel::buildPhase() {
    // Deletion is deferred because the recognition exercise may call setPhase from inside its own
    // code and must survive until that call returns. Clearing the pointers at once leaves only the
    // new exercise visible.
    for (QObject *phase : std::initializer_list<QObject *>{intro_, ladder_, recognise_, send_})
        if (phase)
            phase->deleteLater();
    intro_ = nullptr;
    ladder_ = nullptr;
    recognise_ = nullptr;
    send_ = nullptr;
    switch (phase_) {
    case Phase::Conhecer:
        intro_ = new CallIntroModel(services_, text_, this);
        break;
    case Phase::Escada:
        ladder_ = new SpeedLadderModel(services_, text_, this);
        break;
    case Phase::Reconhecer:
        // The callback captures this, which is sound because the exercise is a child of the model
        // and is deleted in its destructor.
        recognise_ = new CallRecogniseModel(
            services_, *route_.stage, [this] { setPhase(Phase::Transmitir); }, this);
        break;
    case Phase::Transmitir:
        send_ = new CallSendModel(services_, *route_.stage,
                                  isName() ? QStringLiteral("Nome") : QStringLiteral("Indicativo"),
                                  this);
        break;
    }
}

void EtapaPersonalModel::refresh() {
    if (!route_.stage || !session_)
        return;
    const state::Settings &settings = session_->settings();
    // Switching automatic moves on or off drops a move that is already counting down.
    if (settings.autoAdvance != autoAdvanceSeen_) {
        autoAdvanceSeen_ = settings.autoAdvance;
        cancelMove();
    }
    const state::Progress &progress = services_.progressRecord();
    score_ = state::stageScore(*route_.stage, progress);
    // Two separate marks: the first looks at the rx count of the text, the second at the score of
    // the whole stage.
    const Snapshot now{
        phase_, state::itemStats(progress, route_.stage->id, text_).rx >= route_.stage->goal.rx,
        score_ >= 1};
    const std::optional<Snapshot> previous = snapshot_;
    snapshot_ = now;
    // The first refresh has no previous snapshot and a phase change makes the two differ, so
    // neither starts a move. The snapshot is stored regardless of the setting, which keeps old
    // progress from counting as new when the setting is turned on.
    if (settings.autoAdvance && previous && previous->phase == now.phase) {
        const bool trying = now.phase == Phase::Reconhecer || now.phase == Phase::Transmitir;
        // Finishing the stage comes before the rx goal. If both happen at once with no next stage,
        // the test for an incomplete stage below also keeps the learner from being sent to
        // Transmitir.
        if (trying && now.complete && !previous->complete && route_.next) {
            pending_ = Move::NextStage;
            dock_->setPendingMove(route_.next->title);
            advanceTimer_.start();
        } else if (now.phase == Phase::Reconhecer && now.goalMet && !previous->goalMet &&
                   !now.complete) {
            pending_ = Move::Transmitir;
            dock_->setPendingMove(QStringLiteral("Transmitir"));
            advanceTimer_.start();
        }
    }
    emit changed();
}

// Resets the timer, the stored move and the dock's text together, so that the dock does not
// announce a move that will not come.
void EtapaPersonalModel::cancelMove() {
    advanceTimer_.stop();
    pending_ = Move::None;
    dock_->setPendingMove({});
}

void EtapaPersonalModel::perform() {
    // Kept in a local because cancelMove sets pending_ to None. A timeout with nothing pending
    // falls through both tests.
    const Move move = pending_;
    cancelMove();
    if (move == Move::Transmitir)
        setPhase(Phase::Transmitir);
    else if (move == Move::NextStage)
        openNext();
}

} // namespace tonikey::ui
