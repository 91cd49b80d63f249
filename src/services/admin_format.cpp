#include "services/admin_format.h"

#include <QLocale>
#include <cmath>

namespace tonikey::services {

namespace {

const char *const months[] = {"jan", "fev", "mar", "abr", "mai", "jun",
                              "jul", "ago", "set", "out", "nov", "dez"};

QString monthName(int month) {
    return month >= 1 && month <= 12 ? QString::fromLatin1(months[month - 1]) : QString();
}

} // namespace

QString relativeTime(const QDateTime &t, const QDateTime &now) {
    const qint64 s = std::max<qint64>(0, std::llround(double(t.msecsTo(now)) / 1000.0));
    if (s < 60)
        return QStringLiteral("agora");
    const qint64 m = std::llround(double(s) / 60.0);
    if (m < 60)
        return QStringLiteral("há %1 min").arg(m);
    const qint64 h = std::llround(double(m) / 60.0);
    if (h < 24)
        return QStringLiteral("há %1 h").arg(h);
    const qint64 d = std::llround(double(h) / 24.0);
    return d == 1 ? QStringLiteral("ontem") : QStringLiteral("há %1 dias").arg(d);
}

QString dayMonthText(const QDateTime &t) {
    if (!t.isValid())
        return {};
    const QDate d = t.toLocalTime().date();
    return QStringLiteral("%1 %2").arg(d.day()).arg(monthName(d.month()));
}

QString dayTextOf(const QString &isoDay) {
    const QDate d = QDate::fromString(isoDay, Qt::ISODate);
    if (!d.isValid())
        return {};
    return QStringLiteral("%1 %2").arg(d.day()).arg(monthName(d.month()));
}

QString monthText(const QString &yearMonth) {
    const int year = yearMonth.left(4).toInt();
    const int month = yearMonth.mid(5, 2).toInt();
    if (year <= 0 || month < 1 || month > 12)
        return yearMonth;
    return QStringLiteral("%1 %2").arg(monthName(month)).arg(year % 100, 2, 10, QLatin1Char('0'));
}

QString platformLabel(const QString &platform) {
    if (platform == u"macos")
        return QStringLiteral("macOS");
    if (platform == u"windows")
        return QStringLiteral("Windows");
    if (platform == u"linux")
        return QStringLiteral("Linux");
    if (platform == u"other")
        return QStringLiteral("Outro");
    if (platform == u"web")
        return QStringLiteral("Navegador");
    return platform;
}

QString signedText(int value) {
    return value > 0 ? QStringLiteral("+%1").arg(value) : QString::number(value);
}

QString averageText(double value) {
    static const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    const double rounded = std::round(value * 100) / 100;
    const bool twoDecimals = std::fabs(rounded * 10 - std::round(rounded * 10)) > 1e-9;
    return brazil.toString(rounded, 'f', twoDecimals ? 2 : 1);
}

} // namespace tonikey::services
