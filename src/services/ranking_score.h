#pragma once

// The learner's ranking score, computed from the records (never stored), the list the service
// answers and its cache under cw.ranking.v1.

#include "state/exam_record.h"
#include "state/progress.h"
#include "state/settings.h"
#include "state/store.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

namespace tonikey::services {

struct RankingScore {
    qint64 score = 0;
    qint64 course = 0;
    qint64 stages = 0;
    qint64 practice = 0;
    qint64 exam = 0;
    int stagesDone = 0;
    std::optional<double> accuracy;
    qint64 seconds = 0;
};

inline constexpr int pointsPerRx = 10;
inline constexpr int pointsPerTx = 15;
inline constexpr int pointsPerStage = 250;
inline constexpr int pointsForExam = 1000;

RankingScore computeScore(const state::Settings &settings, const state::Progress &progress,
                          const state::ExamRecord &exam);

// min(4, max(0.5, wpm / 10)); a missing or zero speed counts as 10.
double speedFactor(double wpm);

// The first word of the trimmed name, or empty.
QString firstName(const QString &name);

struct RankingRow {
    int pos = 0;
    QString call; // empty for null
    QString name;
    qint64 score = 0;
    int stages = 0;
    std::optional<double> accuracy;
    qint64 seconds = 0;
    bool me = false;

    // `call`, else `name`, else "—".
    QString displayName() const;
    bool operator==(const RankingRow &) const = default;
};

struct RankingCache {
    QList<RankingRow> rows;
    QString at; // ISO 8601 UTC of the last successful fetch; empty for null
    QJsonObject extra;

    static RankingCache fromJson(const QJsonObject &stored, const RankingCache &defaults);
    QByteArray toJson() const;
    // The learner's row, when the list has one.
    std::optional<RankingRow> mine() const;
};

using RankingCacheStore = state::Store<RankingCache>;
inline constexpr QLatin1StringView rankingCacheKey{"cw.ranking.v1"};

// Rows as the service sends them; rows that are not objects are skipped.
QList<RankingRow> rowsFromJson(const QJsonArray &rows);

// "{h}h {m}min" or "{m} min", from whole minutes rounded.
QString practiceTimeText(qint64 seconds);
// Brazilian Portuguese digit grouping: 12.345.
QString groupDigits(qint64 value);

} // namespace tonikey::services
