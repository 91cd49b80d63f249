#pragma once

// How the administrator dashboard writes times, dates, months, platforms and figures.

#include <QDateTime>
#include <QString>

namespace tonikey::services {

// "agora", "há {m} min", "há {h} h", "ontem", "há {d} dias".
QString relativeTime(const QDateTime &t, const QDateTime &now);
// "{day} {month}" in local time; "" for an invalid moment.
QString dayMonthText(const QDateTime &t);
// "2026-05-20" → "20 mai"; "" when the day does not exist.
QString dayTextOf(const QString &isoDay);
// "2025-05" → "mai 25".
QString monthText(const QString &yearMonth);
QString platformLabel(const QString &platform);
// "+{nps}" for positive values, the value otherwise.
QString signedText(int value);
// Brazilian Portuguese decimal with at least one decimal place: 7,25 or 9,0.
QString averageText(double value);

} // namespace tonikey::services
