#pragma once

// Koch copy: lessons over the Koch order and the weighted drawing of the random groups, which
// favours the learner's weak characters and the character the lesson has just introduced.

#include "state/progress.h"
#include "state/random_source.h"

#include <QList>
#include <QString>

namespace tonikey::state {

inline constexpr int kochFirstLesson = 1;
// One character fewer than the Koch order: lesson N uses N + 1 characters.
inline constexpr int kochLastLesson = 40;

// The lesson within 1 .. kochLastLesson.
int clampKochLesson(int lesson);

// The first lesson + 1 characters of the Koch order (at least 2, at most all 41); the last one
// is the lesson's new character.
QString kochLessonChars(int lesson);
QString kochNewChar(int lesson);

// One weight per character of `chars` (the lesson's, new character last): 1 + 3 × error rate,
// and 1.5 more for the new character once the lesson has more than two.
QList<double> kochWeights(const QString &chars, const Progress &progress);

// One character drawn by weight: the first at which x × sum, less each weight in turn, reaches
// 0; the last when rounding leaves none. Empty for no characters.
QString kochPick(const QString &chars, const QList<double> &weights, const RandomSource &random);

// `count` groups of `size` independent picks, joined by single blanks.
QString kochGroups(const QString &chars, const QList<double> &weights, int count, int size,
                   const RandomSource &random);

} // namespace tonikey::state
