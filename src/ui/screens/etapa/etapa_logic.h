#pragma once

// The stage runner's decisions as plain functions of the stage and the stored progress: the phase
// a block opens in, the celebration, the automatic move and the reset targets.

#include "curriculum/catalogue.h"
#include "state/progress.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tonikey::ui::runner {

enum class Phase { Conhecer, Ouvir, Transmitir, Palavras };

QString phaseName(Phase phase); // "conhecer", "ouvir", "transmitir", "palavras"

// "ouvir" once the block has any progress, else "conhecer".
Phase openingPhase(const curriculum::Stage &stage, qsizetype block,
                   const state::Progress &progress);

// "Lição" on stages with lessons, else "Bloco".
QString blockWord(const curriculum::Stage &stage);

// The stage has practice settings and the block's pool holds at least 4 texts.
bool practiceOffered(const curriculum::Stage &stage, qsizetype block);

// The items of every block before `block`, in order.
QList<curriculum::Item> reviewItems(const curriculum::Stage &stage, qsizetype block);

bool blockComplete(const curriculum::Stage &stage, qsizetype block,
                   const state::Progress &progress);
// Every item of the block has its rx goal.
bool recognitionGoalMet(const curriculum::Stage &stage, qsizetype block,
                        const state::Progress &progress);

struct Celebration {
    enum class Action { None, NextBlock, NextStage, Transmissao };
    bool visible = false;
    QString headline;
    QString text;
    QString practiceButton; // empty when there is none
    QString primaryLabel;   // empty when there is none
    Action action = Action::None;

    bool operator==(const Celebration &) const = default;
};

// `next` is the stage after this one in the learner's list, or null.
Celebration celebration(const curriculum::Stage &stage, qsizetype block, Phase phase,
                        const state::Progress &progress, const curriculum::Stage *next);

// What the runner saw at one redraw.
struct Snapshot {
    qsizetype block = 0;
    Phase phase = Phase::Conhecer;
    bool goalMet = false;
    bool complete = false;

    bool operator==(const Snapshot &) const = default;
};

struct Move {
    enum class Kind { None, SelectBlock, SwitchPhase, OpenStage };
    Kind kind = Kind::None;
    qsizetype block = 0;
    Phase phase = Phase::Conhecer;
    QString stageId;
    QString status; // what the dock says the move goes to

    bool operator==(const Move &) const = default;
};

// The move the redraw that saw `now` starts, given the one before it. Only a change seen while
// the learner stays on the same block and phase moves anything.
Move autoAdvance(const std::optional<Snapshot> &previous, const Snapshot &now, bool autoAdvanceOn,
                 const curriculum::Stage &stage, const curriculum::Stage *next);

struct ResetTarget {
    QString label;
    std::optional<QStringList> texts; // none: the whole stage

    bool operator==(const ResetTarget &) const = default;
};

// The selected block (with its lesson's title on stages with lessons) and the whole stage.
QList<ResetTarget> resetTargets(const curriculum::Stage &stage, qsizetype block);

} // namespace tonikey::ui::runner
