/*
 * Runs the stage screen as a loop around refresh. A change of the session's records, of the block
 * or of the phase ends there, where the rows, celebration and dock targets are computed anew and
 * the new snapshot is compared with the last one. That comparison may leave a pending move and
 * start the timer, whose timeout goes through perform to another block, phase or stage. User
 * actions that change block or phase cancel the pending move first, so a delayed move cannot
 * override a later choice.
 */
#include "ui/screens/etapa/etapa_model.h"

#include "state/mastery.h"
#include "ui/keyed/keying_services.h"
#include "ui/screens/trilha/trilha_model.h"
#include "ui/shell/app_session.h"

namespace tonikey::ui {

namespace {

// Lets stage() return a reference when the route has no stage, so the getters for title, blurb and
// hue need no check of their own.
const curriculum::Stage emptyStage;

} // namespace

TrailServices sessionTrailServices(AppSession &session) {
    TrailServices services;
    services.progress = &session.progressStore();
    services.keying = KeyingServices::provided();
    return services;
}

EtapaModel::EtapaModel(QObject *parent)
    : EtapaModel(AppSession::current(), sessionTrailServices(AppSession::current()), parent) {}

// Members are initialised in the order the class declares them, so services_ is filled before the
// dock reads its progress pointer. The parameter has been moved from by then; the body must use
// services_.
EtapaModel::EtapaModel(AppSession &session, TrailServices services, QObject *parent)
    : QObject(parent), session_(&session), services_(std::move(services)),
      route_(StageRoute::of(session, false)), chips_(ValueListModel::of<BlockChip>(this)),
      pills_(ValueListModel::of<ItemPill>(this)),
      dock_(new CourseDockModel(services_.progress, &session.settingsStore(), this)) {
    const state::Settings &settings = session.settings();
    prepareAdvanceTimer(advanceTimer_, advanceDelayMs);
    connect(&advanceTimer_, &QTimer::timeout, this, &EtapaModel::perform);
    autoAdvanceSeen_ = settings.autoAdvance;
    // Without a stage there is no phase object and no connection to the session, and the getters
    // answer from emptyStage.
    if (!route_.stage)
        return;
    dock_->setStageId(route_.stage->id);
    dock_->setReaction([this](const CourseDockModel::Target &target) { afterReset(target); });
    const state::Progress &progress = services_.progressRecord();
    // The order matters: the opening phase depends on the block, and buildPhase reads both
    // members. The first refresh then only records a snapshot, as there is no earlier one to
    // compare with.
    block_ = state::currentBlock(*route_.stage, progress);
    phase_ = runner::openingPhase(*route_.stage, block_, progress);
    buildPhase();
    connect(&session, &AppSession::recordsChanged, this, &EtapaModel::refresh);
    refresh();
}

EtapaModel::~EtapaModel() {
    // The timer and the session are silenced before the phases go, since a record written while a
    // phase is leaving could otherwise run refresh on a half-destroyed model. The phases are
    // deleted here by hand because ~QObject would delete its children only after services_ and the
    // other members are gone.
    advanceTimer_.stop();
    if (session_)
        disconnect(session_, nullptr, this, nullptr);
    // The phase's leaving (its history entry) happens now, while the stores are still there.
    delete know_;
    delete hear_;
    delete send_;
    delete practice_;
}

const curriculum::Stage &EtapaModel::stage() const {
    return route_.stage ? *route_.stage : emptyStage;
}

QString EtapaModel::stageScoreText() const {
    return percentText(score_);
}

QVariantList EtapaModel::phaseOptions() const {
    QVariantList options{
        QVariant::fromValue(PhaseOption{int(Phase::Conhecer), QStringLiteral("1 · Conhecer")}),
        QVariant::fromValue(PhaseOption{int(Phase::Ouvir), QStringLiteral("2 · Ouvir")}),
        QVariant::fromValue(PhaseOption{int(Phase::Transmitir), QStringLiteral("3 · Transmitir")}),
    };
    // The fourth option depends on the selected block, so the list can grow or shrink from one
    // block to the next.
    if (route_.stage && runner::practiceOffered(*route_.stage, block_))
        options << QVariant::fromValue(PhaseOption{
            int(Phase::Palavras), QStringLiteral("4 · ") + route_.stage->practice->label});
    return options;
}

QString EtapaModel::lessonHeading() const {
    return QStringLiteral("Lição %1 de %2").arg(block_ + 1).arg(stage().lessons.size());
}

QString EtapaModel::lessonTitle() const {
    // The same bound covers a stage without lessons, where the list is empty and the result is an
    // empty string.
    return block_ < stage().lessons.size() ? stage().lessons[block_].title : QString();
}

QString EtapaModel::lessonIdea() const {
    return block_ < stage().lessons.size() ? stage().lessons[block_].idea : QString();
}

void EtapaModel::selectBlock(int index) {
    if (!route_.stage || index < 0 || index >= route_.stage->blocks.size())
        return;
    const state::Progress &progress = services_.progressRecord();
    // Clicks on a closed block are ignored here, whatever the view shows. The unlockAll setting is
    // passed on so that the chips and this check use the same rule.
    if (!state::isBlockOpen(*route_.stage, index, progress, session_->settings().unlockAll))
        return;
    // Selecting the current block again is not filtered out: it starts over with a new exercise in
    // the opening phase.
    select(index, runner::openingPhase(*route_.stage, index, progress));
}

void EtapaModel::setPhase(Phase phase) {
    const auto next = runner::Phase(phase);
    // Choosing the phase already shown leaves its exercise running instead of building a new one.
    if (!route_.stage || next == phase_)
        return;
    if (next == runner::Phase::Palavras && !runner::practiceOffered(*route_.stage, block_))
        return;
    cancelMove();
    phase_ = next;
    buildPhase();
    emit phaseChanged();
    refresh();
}

void EtapaModel::practise() {
    setPhase(Phase::Palavras);
}

// Acts on the celebration stored by the last refresh. Going to the next block passes through
// selectBlock, so the open check still applies.
void EtapaModel::celebrationPrimary() {
    switch (celebration_.action) {
    case runner::Celebration::Action::NextBlock:
        selectBlock(int(block_ + 1));
        break;
    case runner::Celebration::Action::NextStage:
        if (route_.next && session_)
            session_->navigate(QStringLiteral("etapa"), route_.next->id);
        break;
    case runner::Celebration::Action::Transmissao:
        if (session_)
            session_->navigate(QStringLiteral("transmissao"));
        break;
    case runner::Celebration::Action::None:
        break;
    }
}

// Both members and the new exercise are in place before any signal goes out, so a binding that
// reads several properties sees one consistent state. phaseChanged is sent even if the phase is
// the same, because the exercise object has been replaced.
void EtapaModel::select(qsizetype block, runner::Phase phase) {
    cancelMove();
    block_ = block;
    phase_ = phase;
    buildPhase();
    emit blockChanged();
    emit phaseChanged();
    refresh();
}

void EtapaModel::dropPhase() {
    // A phase may be the one asking to move on, from inside its own handler.
    for (QObject *phase : std::initializer_list<QObject *>{know_, hear_, send_, practice_})
        if (phase)
            phase->deleteLater();
    // deleteLater keeps the objects alive for a while, so the pointers are cleared at once to stop
    // the getters from handing out an exercise that is on its way out.
    know_ = nullptr;
    hear_ = nullptr;
    send_ = nullptr;
    practice_ = nullptr;
}

// Needs a stage and a block index in range, as neither is checked here. The callers make sure of
// both.
void EtapaModel::buildPhase() {
    dropPhase();
    const QList<curriculum::Item> items = route_.stage->blocks[block_].items;
    switch (phase_) {
    case runner::Phase::Conhecer:
        know_ = new KnowPhaseModel(
            services_, items, [this] { setPhase(Phase::Ouvir); }, this);
        break;
    case runner::Phase::Ouvir:
        hear_ = new HearPhaseModel(
            services_, *route_.stage, items, runner::reviewItems(*route_.stage, block_),
            [this] { setPhase(Phase::Transmitir); }, this);
        break;
    case runner::Phase::Transmitir:
        send_ = new SendPhaseModel(services_, *route_.stage, items,
                                   runner::reviewItems(*route_.stage, block_), this);
        break;
    case runner::Phase::Palavras:
        practice_ = new BlockPracticeModel(services_, *route_.stage, block_,
                                           curriculum::practicePool(*route_.stage, block_), this);
        break;
    }
}

void EtapaModel::refresh() {
    if (!route_.stage || !session_)
        return;
    const state::Progress &progress = services_.progressRecord();
    const state::Settings &settings = session_->settings();
    // Switching the setting in either direction drops a move that was already announced. The
    // comparison further down then works with the new value.
    if (settings.autoAdvance != autoAdvanceSeen_) {
        autoAdvanceSeen_ = settings.autoAdvance;
        cancelMove();
    }
    score_ = state::stageScore(*route_.stage, progress);

    QList<BlockChip> chips;
    for (qsizetype i = 0; i < route_.stage->blocks.size(); ++i) {
        const curriculum::Block &block = route_.stage->blocks[i];
        BlockChip chip;
        chip.open = state::isBlockOpen(*route_.stage, i, progress, settings.unlockAll);
        chip.score = state::blockScore(*route_.stage, block, progress);
        chip.complete = chip.score >= 1;
        chip.selected = i == block_;
        chip.label = QStringLiteral("%1 %2").arg(runner::blockWord(*route_.stage)).arg(i + 1);
        // Filled before the content because the bonus stage shows this same title in the chip.
        chip.tooltip =
            i < route_.stage->lessons.size() ? route_.stage->lessons[i].title : QString();
        chip.mono = !route_.stage->bonus;
        if (route_.stage->bonus) {
            chip.content = chip.tooltip;
        } else {
            QStringList texts;
            for (const curriculum::Item &item : block.items)
                texts << withoutBrackets(item.text);
            chip.content = texts.join(u' ');
        }
        chips.append(chip);
    }
    chips_->setRows(chips);

    QList<ItemPill> pills;
    // An item with rx 3 of 10 and tx 0 of 5 gets the tooltip "ouvir 3/10, transmitir 0/5", next to
    // a score that marks it complete from 1 upwards.
    for (const curriculum::Item &item : route_.stage->blocks[block_].items) {
        const state::ItemStats stats = state::itemStats(progress, route_.stage->id, item.text);
        const double score = state::itemScore(stats, route_.stage->goal);
        const QString shown = withoutBrackets(item.text);
        pills.append({shown, score, score >= 1,
                      QStringLiteral("%1: ouvir %2/%3, transmitir %4/%5")
                          .arg(shown)
                          .arg(stats.rx)
                          .arg(route_.stage->goal.rx)
                          .arg(stats.tx)
                          .arg(route_.stage->goal.tx)});
    }
    pills_->setRows(pills);

    celebration_ = runner::celebration(*route_.stage, block_, phase_, progress,
                                       route_.next ? &*route_.next : nullptr);
    QList<CourseDockModel::Target> targets;
    for (const runner::ResetTarget &t : runner::resetTargets(*route_.stage, block_))
        targets.append({t.label, t.texts});
    dock_->setTargets(targets);

    const runner::Snapshot now{block_, phase_,
                               runner::recognitionGoalMet(*route_.stage, block_, progress),
                               runner::blockComplete(*route_.stage, block_, progress)};
    // Copied before it is overwritten. The new snapshot is stored even while automatic moves are
    // off, so turning them on later does not react to a block completed in the meantime.
    const std::optional<runner::Snapshot> previous = snapshot_;
    snapshot_ = now;
    const runner::Move move = runner::autoAdvance(
        previous, now, settings.autoAdvance, *route_.stage, route_.next ? &*route_.next : nullptr);
    // No move does not mean cancel: a redraw that brings nothing new leaves an announced move and
    // its timer running.
    if (move.kind != runner::Move::Kind::None) {
        pending_ = move;
        dock_->setPendingMove(move.status);
        advanceTimer_.start();
    }
    emit changed();
}

void EtapaModel::cancelMove() {
    advanceTimer_.stop();
    pending_.reset();
    dock_->setPendingMove({});
}

void EtapaModel::perform() {
    if (!pending_)
        return;
    // Copied and cleared first, since select and setPhase call cancelMove, which empties pending_
    // while the move is still being carried out.
    const runner::Move move = *pending_;
    pending_.reset();
    dock_->setPendingMove({});
    switch (move.kind) {
    case runner::Move::Kind::SelectBlock:
        select(move.block,
               runner::openingPhase(*route_.stage, move.block, services_.progressRecord()));
        break;
    case runner::Move::Kind::SwitchPhase:
        setPhase(Phase(move.phase));
        break;
    case runner::Move::Kind::OpenStage:
        if (session_)
            session_->navigate(QStringLiteral("etapa"), move.stageId);
        break;
    case runner::Move::Kind::None:
        break;
    }
}

void EtapaModel::afterReset(const CourseDockModel::Target &target) {
    // After a reset of some texts the learner stays on the block; after a reset of the whole stage
    // the first block is selected. Going through select rebuilds the exercise even if Conhecer was
    // already showing.
    select(target.texts ? block_ : 0, runner::Phase::Conhecer);
}

} // namespace tonikey::ui
