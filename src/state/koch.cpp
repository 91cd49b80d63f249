#include "state/koch.h"

#include "morse/morse.h"

#include <algorithm>

namespace tonikey::state {

int clampKochLesson(int lesson) {
    return std::clamp(lesson, kochFirstLesson, kochLastLesson);
}

QString kochLessonChars(int lesson) {
    return morse::kochOrder.left(clampKochLesson(lesson) + 1);
}

QString kochNewChar(int lesson) {
    return kochLessonChars(lesson).right(1);
}

QList<double> kochWeights(const QString &chars, const Progress &progress) {
    QList<double> weights;
    weights.reserve(chars.size());
    for (qsizetype i = 0; i < chars.size(); ++i) {
        double weight = 1.0 + 3.0 * charErrorRate(progress, QString(chars[i]));
        if (chars.size() > 2 && i == chars.size() - 1)
            weight += 1.5;
        weights.append(weight);
    }
    return weights;
}

QString kochPick(const QString &chars, const QList<double> &weights, const RandomSource &random) {
    const qsizetype n = std::min(chars.size(), weights.size());
    if (n == 0)
        return {};
    double sum = 0;
    for (qsizetype i = 0; i < n; ++i)
        sum += weights[i];
    double x = random() * sum;
    for (qsizetype i = 0; i < n; ++i) {
        x -= weights[i];
        if (x <= 0)
            return QString(chars[i]);
    }
    return QString(chars[n - 1]);
}

QString kochGroups(const QString &chars, const QList<double> &weights, int count, int size,
                   const RandomSource &random) {
    QStringList groups;
    for (int g = 0; g < count; ++g) {
        QString group;
        for (int i = 0; i < size; ++i)
            group += kochPick(chars, weights, random);
        groups << group;
    }
    return groups.join(QLatin1Char(' '));
}

} // namespace tonikey::state
