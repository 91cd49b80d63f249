#pragma once

#include "curriculum/catalogue.h"
#include "state/progress.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tonikey::ui {

// One row of a goal panel: an item and its count toward the stage's goal in one direction.
struct GoalRow {
    Q_GADGET
    QML_VALUE_TYPE(goalRow)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(int count MEMBER count)
    Q_PROPERTY(int goal MEMBER goal)
    Q_PROPERTY(bool done MEMBER done)

public:
    QString text; // without angle brackets
    int count = 0;
    int goal = 0;
    bool done = false;
    bool operator==(const GoalRow &) const = default;
};

QList<GoalRow> goalRows(const curriculum::Stage &stage, const QList<curriculum::Item> &items,
                        const state::Progress &progress, state::Direction direction);

} // namespace tonikey::ui
