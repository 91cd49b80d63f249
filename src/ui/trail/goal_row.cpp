/*
 * Pairs each item with its recorded count and the stage's goal, both from the receiving or the
 * sending side as direction asks, in the items' order.
 */
#include "ui/trail/goal_row.h"

#include "ui/trail/trail_services.h"

namespace tonikey::ui {

QList<GoalRow> goalRows(const curriculum::Stage &stage, const QList<curriculum::Item> &items,
                        const state::Progress &progress, state::Direction direction) {
    const bool rx = direction == state::Direction::Rx;
    const int goal = rx ? stage.goal.rx : stage.goal.tx;
    QList<GoalRow> rows;
    for (const curriculum::Item &item : items) {
        const state::ItemStats stats = state::itemStats(progress, stage.id, item.text);
        const int count = rx ? stats.rx : stats.tx;
        // Reaching the goal exactly is enough: 3 of 3 is done.
        rows.append({withoutBrackets(item.text), count, goal, count >= goal});
    }
    return rows;
}

} // namespace tonikey::ui
