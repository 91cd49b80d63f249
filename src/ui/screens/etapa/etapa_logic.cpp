/*
 * Turns scores and item counts into what the stage screen shows and where it goes next. The
 * completion tests feed the celebration directly, and a caller stores their results in snapshots
 * so that autoAdvance can compare one redraw with the one before. Nothing here keeps state or
 * carries out a move: the results are plain values for the caller to apply. Block indexes count
 * from zero, while the Portuguese labels count from one.
 */
#include "ui/screens/etapa/etapa_logic.h"

#include "state/mastery.h"

namespace tonikey::ui::runner {

namespace {

// Null for a negative or too large index, which the callers treat as a block without progress. The
// pointer leads into the stage's own list, so it is good only while that stage lives and its
// blocks stay unchanged.
const curriculum::Block *blockAt(const curriculum::Stage &stage, qsizetype block) {
    return block >= 0 && block < stage.blocks.size() ? &stage.blocks[block] : nullptr;
}

QString practiceLabelLower(const curriculum::Stage &stage) {
    return stage.practice ? stage.practice->label.toLower() : QString();
}

} // namespace

QString phaseName(Phase phase) {
    switch (phase) {
    case Phase::Conhecer:
        return QStringLiteral("conhecer");
    case Phase::Ouvir:
        return QStringLiteral("ouvir");
    case Phase::Transmitir:
        return QStringLiteral("transmitir");
    case Phase::Palavras:
        return QStringLiteral("palavras");
    }
    // Reached only by a value outside the enumerators. Without a default case, a compiler that
    // checks enum switches can point out a newly added phase.
    return {};
}

Phase openingPhase(const curriculum::Stage &stage, qsizetype block,
                   const state::Progress &progress) {
    const curriculum::Block *b = blockAt(stage, block);
    // A block out of range opens in Conhecer, because the null test comes before the score is
    // asked for.
    return b && state::blockScore(stage, *b, progress) > 0 ? Phase::Ouvir : Phase::Conhecer;
}

QString blockWord(const curriculum::Stage &stage) {
    return stage.hasLessons() ? QStringLiteral("Lição") : QStringLiteral("Bloco");
}

bool practiceOffered(const curriculum::Stage &stage, qsizetype block) {
    // The settings are tested first, so the pool is built only for a stage that has practice. A
    // pool of 3 offers nothing, a pool of 4 does.
    return stage.practice && curriculum::practicePool(stage, block).size() >= 4;
}

QList<curriculum::Item> reviewItems(const curriculum::Stage &stage, qsizetype block) {
    QList<curriculum::Item> items;
    // Block 0 yields an empty list and block 2 the items of blocks 0 and 1. The second bound makes
    // an index past the end yield the items of the whole stage instead of reading beyond the list.
    for (qsizetype i = 0; i < block && i < stage.blocks.size(); ++i)
        items.append(stage.blocks[i].items);
    return items;
}

bool blockComplete(const curriculum::Stage &stage, qsizetype block,
                   const state::Progress &progress) {
    const curriculum::Block *b = blockAt(stage, block);
    return b && state::blockScore(stage, *b, progress) >= 1;
}

bool recognitionGoalMet(const curriculum::Stage &stage, qsizetype block,
                        const state::Progress &progress) {
    const curriculum::Block *b = blockAt(stage, block);
    if (!b)
        return false;
    // One item short of the rx goal decides the answer, and tx counts play no part. A block
    // without items passes, whereas a block out of range has already failed above.
    for (const curriculum::Item &item : b->items) {
        if (state::itemStats(progress, stage.id, item.text).rx < stage.goal.rx)
            return false;
    }
    return true;
}

Celebration celebration(const curriculum::Stage &stage, qsizetype block, Phase phase,
                        const state::Progress &progress, const curriculum::Stage *next) {
    Celebration c;
    // The untouched default is invisible, with empty texts and no action, so a caller can show or
    // compare it as it is.
    if (!blockComplete(stage, block, progress))
        return c;
    c.visible = true;
    const bool stageDone = state::stageScore(stage, progress) >= 1;
    // In Palavras the learner is already practising, so the button and the sentence that invites
    // to it are both left out.
    const bool practice = practiceOffered(stage, block) && phase != Phase::Palavras;
    if (stageDone) {
        c.headline = stage.title + QStringLiteral(": etapa concluída!");
        c.text = stage.bonus ? QStringLiteral("Excelente trabalho. Você já ouve e transmite todas "
                                              "as abreviações do CW.")
                             : QStringLiteral("Excelente trabalho. Siga para a próxima etapa.");
    } else {
        // Both the noun and the participle depend on hasLessons, since "Lição" needs "concluída"
        // and "Bloco" needs "concluído". Change them together.
        c.headline = QStringLiteral("%1 %2 %3!")
                         .arg(blockWord(stage))
                         .arg(block + 1)
                         .arg(stage.hasLessons() ? QStringLiteral("concluída")
                                                 : QStringLiteral("concluído"));
        c.text = practice ? QStringLiteral("Você já ouve e transmite estes com segurança. "
                                           "Pratique agora com %1.")
                                .arg(practiceLabelLower(stage))
                          : QStringLiteral("Você já ouve e transmite estes com segurança.");
    }
    if (practice)
        c.practiceButton = QStringLiteral("Praticar ") + practiceLabelLower(stage);
    // With 5 blocks and block 1 just completed, 1 + 1 < 5 holds, so the label reads "Bloco 3" or
    // "Lição 3". On the last block of a stage that is still unfinished no branch applies: the
    // label stays empty and the action None. A finished stage never points to a further block of
    // its own.
    if (!stageDone && block + 1 < stage.blocks.size()) {
        c.primaryLabel = QStringLiteral("%1 %2").arg(blockWord(stage)).arg(block + 2);
        c.action = Celebration::Action::NextBlock;
    } else if (stageDone && next) {
        c.primaryLabel = QStringLiteral("Próxima: ") + next->title;
        c.action = Celebration::Action::NextStage;
    } else if (stageDone) {
        c.primaryLabel = QStringLiteral("Praticar QSOs");
        c.action = Celebration::Action::Transmissao;
    }
    return c;
}

Move autoAdvance(const std::optional<Snapshot> &previous, const Snapshot &now, bool autoAdvanceOn,
                 const curriculum::Stage &stage, const curriculum::Stage *next) {
    Move move;
    // The first redraw has nothing to compare with, so opening a block that was completed earlier
    // moves nothing. A different block or phase makes the two snapshots incomparable for the same
    // reason.
    if (!autoAdvanceOn || !previous || previous->block != now.block || previous->phase != now.phase)
        return move;
    const bool sending = now.phase == Phase::Ouvir || now.phase == Phase::Transmitir;
    // Completion is tested before the rx goal and returns in every case. If one answer in Ouvir
    // brings both, the learner leaves the block instead of switching to Transmitir, and on the
    // last block with no next stage the result is no move.
    if (sending && now.complete && !previous->complete) {
        if (now.block + 1 < stage.blocks.size()) {
            move.kind = Move::Kind::SelectBlock;
            move.block = now.block + 1;
            move.status = QStringLiteral("%1 %2").arg(blockWord(stage)).arg(now.block + 2);
        } else if (next) {
            move.kind = Move::Kind::OpenStage;
            move.stageId = next->id;
            move.status = next->title;
        }
        return move;
    }
    // Needs the change from unmet to met. While the goal stays met, later redraws give no move, so
    // a learner who chooses to stay in Ouvir is not sent on again.
    if (now.phase == Phase::Ouvir && now.goalMet && !previous->goalMet) {
        move.kind = Move::Kind::SwitchPhase;
        move.phase = Phase::Transmitir;
        move.status = QStringLiteral("Transmitir");
    }
    return move;
}

QList<ResetTarget> resetTargets(const curriculum::Stage &stage, qsizetype block) {
    QList<ResetTarget> targets;
    if (const curriculum::Block *b = blockAt(stage, block)) {
        QString label =
            QStringLiteral("%1 %2")
                .arg(stage.hasLessons() ? QStringLiteral("a lição") : QStringLiteral("o bloco"))
                .arg(block + 1);
        // The lesson list has its own length, so the index is checked against it as well as
        // against the blocks.
        if (stage.hasLessons() && block < stage.lessons.size())
            label += QStringLiteral(" · ") + stage.lessons[block].title;
        QStringList texts;
        for (const curriculum::Item &item : b->items)
            texts << item.text;
        targets.append({label, texts});
    }
    // The missing list marks the whole stage, which is not the same as an empty list of texts.
    // This target is present even when the block index is out of range.
    targets.append({QStringLiteral("a etapa inteira"), std::nullopt});
    return targets;
}

} // namespace tonikey::ui::runner
