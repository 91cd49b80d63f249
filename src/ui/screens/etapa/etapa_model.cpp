#include "ui/screens/etapa/etapa_model.h"

#include "state/mastery.h"
#include "ui/keyed/keying_services.h"
#include "ui/screens/trilha/trilha_model.h"
#include "ui/shell/app_session.h"
#include "ui/shell/frame_logic.h"

namespace tonikey::ui {

namespace {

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

EtapaModel::EtapaModel(AppSession &session, TrailServices services, QObject *parent)
    : QObject(parent), session_(&session), services_(std::move(services)),
      chips_(ValueListModel::of<BlockChip>(this)), pills_(ValueListModel::of<ItemPill>(this)),
      dock_(new CourseDockModel(services_.progress, &session.settingsStore(), this)) {
    const state::Settings &settings = session.settings();
    const ScreenChoice choice = chooseScreen(
        session.route(), curriculum::buildTrail(settings.myCall, settings.name), false);
    if (choice.screen == QLatin1String("etapa") && choice.stage && !choice.personal) {
        stage_ = choice.stage;
        next_ = choice.next;
        number_ = choice.number;
    }
    advanceTimer_.setSingleShot(true);
    advanceTimer_.setInterval(advanceDelayMs);
    connect(&advanceTimer_, &QTimer::timeout, this, &EtapaModel::perform);
    autoAdvanceSeen_ = settings.autoAdvance;
    if (!stage_)
        return;
    dock_->setStageId(stage_->id);
    dock_->setReaction([this](const CourseDockModel::Target &target) { afterReset(target); });
    const state::Progress &progress = services_.progressRecord();
    block_ = state::currentBlock(*stage_, progress);
    phase_ = runner::openingPhase(*stage_, block_, progress);
    buildPhase();
    connect(&session, &AppSession::recordsChanged, this, &EtapaModel::refresh);
    refresh();
}

EtapaModel::~EtapaModel() {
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
    return stage_ ? *stage_ : emptyStage;
}

QString EtapaModel::eyebrow() const {
    if (stage().bonus)
        return QStringLiteral("Bônus · ") + stage().title;
    return QStringLiteral("Etapa %1 · %2").arg(number_).arg(stage().title);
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
    if (stage_ && runner::practiceOffered(*stage_, block_))
        options << QVariant::fromValue(
            PhaseOption{int(Phase::Palavras), QStringLiteral("4 · ") + stage_->practice->label});
    return options;
}

QString EtapaModel::lessonHeading() const {
    return QStringLiteral("Lição %1 de %2").arg(block_ + 1).arg(stage().lessons.size());
}

QString EtapaModel::lessonTitle() const {
    return block_ < stage().lessons.size() ? stage().lessons[block_].title : QString();
}

QString EtapaModel::lessonIdea() const {
    return block_ < stage().lessons.size() ? stage().lessons[block_].idea : QString();
}

void EtapaModel::selectBlock(int index) {
    if (!stage_ || index < 0 || index >= stage_->blocks.size())
        return;
    const state::Progress &progress = services_.progressRecord();
    if (!state::isBlockOpen(*stage_, index, progress, session_->settings().unlockAll))
        return;
    select(index, runner::openingPhase(*stage_, index, progress));
}

void EtapaModel::setPhase(Phase phase) {
    const auto next = runner::Phase(phase);
    if (!stage_ || next == phase_)
        return;
    if (next == runner::Phase::Palavras && !runner::practiceOffered(*stage_, block_))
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

void EtapaModel::celebrationPrimary() {
    switch (celebration_.action) {
    case runner::Celebration::Action::NextBlock:
        selectBlock(int(block_ + 1));
        break;
    case runner::Celebration::Action::NextStage:
        if (next_ && session_)
            session_->navigate(QStringLiteral("etapa"), next_->id);
        break;
    case runner::Celebration::Action::Transmissao:
        if (session_)
            session_->navigate(QStringLiteral("transmissao"));
        break;
    case runner::Celebration::Action::None:
        break;
    }
}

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
    know_ = nullptr;
    hear_ = nullptr;
    send_ = nullptr;
    practice_ = nullptr;
}

void EtapaModel::buildPhase() {
    dropPhase();
    const QList<curriculum::Item> items = stage_->blocks[block_].items;
    switch (phase_) {
    case runner::Phase::Conhecer:
        know_ = new KnowPhaseModel(
            services_, items, [this] { setPhase(Phase::Ouvir); }, this);
        break;
    case runner::Phase::Ouvir:
        hear_ = new HearPhaseModel(
            services_, *stage_, items, runner::reviewItems(*stage_, block_),
            [this] { setPhase(Phase::Transmitir); }, this);
        break;
    case runner::Phase::Transmitir:
        send_ = new SendPhaseModel(services_, *stage_, items, runner::reviewItems(*stage_, block_),
                                   this);
        break;
    case runner::Phase::Palavras:
        practice_ = new BlockPracticeModel(services_, *stage_, block_,
                                           curriculum::practicePool(*stage_, block_), this);
        break;
    }
}

void EtapaModel::refresh() {
    if (!stage_ || !session_)
        return;
    const state::Progress &progress = services_.progressRecord();
    const state::Settings &settings = session_->settings();
    if (settings.autoAdvance != autoAdvanceSeen_) {
        autoAdvanceSeen_ = settings.autoAdvance;
        cancelMove();
    }
    score_ = state::stageScore(*stage_, progress);

    QList<BlockChip> chips;
    for (qsizetype i = 0; i < stage_->blocks.size(); ++i) {
        const curriculum::Block &block = stage_->blocks[i];
        BlockChip chip;
        chip.open = state::isBlockOpen(*stage_, i, progress, settings.unlockAll);
        chip.score = state::blockScore(*stage_, block, progress);
        chip.complete = chip.score >= 1;
        chip.selected = i == block_;
        chip.label = QStringLiteral("%1 %2").arg(runner::blockWord(*stage_)).arg(i + 1);
        chip.tooltip = i < stage_->lessons.size() ? stage_->lessons[i].title : QString();
        chip.mono = !stage_->bonus;
        if (stage_->bonus) {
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
    for (const curriculum::Item &item : stage_->blocks[block_].items) {
        const state::ItemStats stats = state::itemStats(progress, stage_->id, item.text);
        const double score = state::itemScore(stats, stage_->goal);
        const QString shown = withoutBrackets(item.text);
        pills.append({shown, score, score >= 1,
                      QStringLiteral("%1: ouvir %2/%3, transmitir %4/%5")
                          .arg(shown)
                          .arg(stats.rx)
                          .arg(stage_->goal.rx)
                          .arg(stats.tx)
                          .arg(stage_->goal.tx)});
    }
    pills_->setRows(pills);

    celebration_ =
        runner::celebration(*stage_, block_, phase_, progress, next_ ? &*next_ : nullptr);
    QList<CourseDockModel::Target> targets;
    for (const runner::ResetTarget &t : runner::resetTargets(*stage_, block_))
        targets.append({t.label, t.texts});
    dock_->setTargets(targets);

    const runner::Snapshot now{block_, phase_,
                               runner::recognitionGoalMet(*stage_, block_, progress),
                               runner::blockComplete(*stage_, block_, progress)};
    const std::optional<runner::Snapshot> previous = snapshot_;
    snapshot_ = now;
    const runner::Move move = runner::autoAdvance(previous, now, settings.autoAdvance, *stage_,
                                                  next_ ? &*next_ : nullptr);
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
    const runner::Move move = *pending_;
    pending_.reset();
    dock_->setPendingMove({});
    switch (move.kind) {
    case runner::Move::Kind::SelectBlock:
        select(move.block, runner::openingPhase(*stage_, move.block, services_.progressRecord()));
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
    select(target.texts ? block_ : 0, runner::Phase::Conhecer);
}

} // namespace tonikey::ui
