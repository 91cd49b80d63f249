/*
 * Parses version texts into numbers and pre-release identifiers, and orders them by semantic
 * versioning precedence. Parsing refuses malformed text instead of repairing it, and the
 * comparison relies on that: it looks only at the parsed parts. Both use the same digit test, for
 * the three core numbers and for numeric identifiers.
 */
#include "update/version.h"

#include <QRegularExpression>

namespace tonikey::update {

namespace {

// QChar::isDigit also accepts digits of other scripts, hence the ASCII limit.
bool isNumeric(const QString &part) {
    if (part.isEmpty())
        return false;
    for (QChar c : part) {
        if (!c.isDigit() || c.unicode() > 127)
            return false;
    }
    return true;
}

// Nine digits reach at most 999999999, which fits an int, so toInt cannot overflow. A single "0"
// is allowed, "01" is not.
std::optional<int> number(const QString &text) {
    // leading zeros are not part of a version number; neither are numbers past int
    if (!isNumeric(text) || (text.size() > 1 && text.front() == QLatin1Char('0')) ||
        text.size() > 9)
        return std::nullopt;
    return text.toInt();
}

} // namespace

std::optional<Version> Version::parse(QStringView text) {
    QString s = text.trimmed().toString();
    if (s.startsWith(QLatin1Char('v')))
        s.remove(0, 1);
    // Cut before the dash is looked for, because build metadata may contain one: "1.2.3+a-b" has
    // no pre-release.
    if (const qsizetype plus = s.indexOf(QLatin1Char('+')); plus >= 0)
        s.truncate(plus);
    QString pre;
    // Only the first dash separates: "1.0.0-rc-1" has the single identifier "rc-1".
    if (const qsizetype dash = s.indexOf(QLatin1Char('-')); dash >= 0) {
        pre = s.mid(dash + 1);
        s.truncate(dash);
        if (pre.isEmpty())
            return std::nullopt;
    }
    const QStringList core = s.split(QLatin1Char('.'));
    if (core.size() != 3)
        return std::nullopt;
    Version v;
    const auto major = number(core[0]);
    const auto minor = number(core[1]);
    const auto patch = number(core[2]);
    if (!major || !minor || !patch)
        return std::nullopt;
    v.major = *major;
    v.minor = *minor;
    v.patch = *patch;
    static const QRegularExpression identifier(QStringLiteral("^[0-9A-Za-z-]+$"));
    if (!pre.isEmpty()) {
        v.prerelease = pre.split(QLatin1Char('.'));
        for (const QString &id : v.prerelease) {
            // Also refuses empty identifiers, as in "rc..1".
            if (!identifier.match(id).hasMatch())
                return std::nullopt;
        }
    }
    return v;
}

QString Version::toString() const {
    QString s = QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(patch);
    if (!prerelease.isEmpty())
        s += QLatin1Char('-') + prerelease.join(QLatin1Char('.'));
    return s;
}

int compare(const Version &a, const Version &b) {
    for (auto [x, y] : {std::pair{a.major, b.major}, {a.minor, b.minor}, {a.patch, b.patch}}) {
        if (x != y)
            return x < y ? -1 : 1;
    }
    // With equal numbers, the side without a pre-release is higher: 1.0.0 is above 1.0.0-rc.1.
    if (a.prerelease.isEmpty() || b.prerelease.isEmpty())
        return a.prerelease.isEmpty() == b.prerelease.isEmpty() ? 0
                                                                : (a.prerelease.isEmpty() ? 1 : -1);
    for (qsizetype i = 0; i < std::min(a.prerelease.size(), b.prerelease.size()); ++i) {
        const QString &x = a.prerelease[i];
        const QString &y = b.prerelease[i];
        const bool xn = isNumeric(x);
        const bool yn = isNumeric(y);
        // Compared by value, so rc.10 is above rc.9, which a text comparison would reverse.
        if (xn && yn) {
            const qulonglong xv = x.toULongLong();
            const qulonglong yv = y.toULongLong();
            if (xv != yv)
                return xv < yv ? -1 : 1;
        } else if (xn != yn) {
            return xn ? -1 : 1; // numeric identifiers sort before alphanumeric ones
        } else if (const int c = QString::compare(x, y); c != 0) {
            return c < 0 ? -1 : 1;
        }
    }
    if (a.prerelease.size() == b.prerelease.size())
        return 0;
    // All shared identifiers are equal, so the longer list wins: rc.1 is above rc.
    return a.prerelease.size() < b.prerelease.size() ? -1 : 1;
}

} // namespace tonikey::update
