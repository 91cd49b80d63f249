#include "morse/code_index.h"
#include "morse/morse.h"

#include <algorithm>

namespace tonikey::morse {

namespace detail {

std::vector<int> tokenIndices(const QString &text) {
    const QString upper = text.toUpper();
    const qsizetype length = upper.size();
    std::vector<int> indices;
    indices.reserve(std::size_t(length));

    // The next ">" at or after the scan position, kept between "<"s so that a text full of
    // unclosed brackets is still scanned in linear time.
    qsizetype nextClose = 0;
    for (qsizetype i = 0; i < length; ++i) {
        const QChar c = upper.at(i);
        if (c == u'<') {
            if (nextClose >= 0 && nextClose <= i)
                nextClose = upper.indexOf(u'>', i + 1);
            if (nextClose > i) {
                const int prosign = indexOfToken(QStringView(upper).sliced(i, nextClose - i + 1));
                if (prosign >= 0) {
                    indices.push_back(prosign);
                    i = nextClose;
                    continue;
                }
            }
        }
        if (c.isSpace()) {
            if (!indices.empty() && indices.back() != separatorIndex)
                indices.push_back(separatorIndex);
            continue;
        }
        const int character = indexOfChar(c);
        if (character >= 0)
            indices.push_back(character);
    }
    while (!indices.empty() && indices.back() == separatorIndex)
        indices.pop_back();
    return indices;
}

} // namespace detail

QStringList tokenize(const QString &text) {
    const std::vector<int> indices = detail::tokenIndices(text);
    QStringList tokens;
    tokens.reserve(qsizetype(indices.size()));
    for (const int i : indices)
        tokens.append(i == detail::separatorIndex ? wordSeparator : detail::tokenAt(i));
    return tokens;
}

namespace {

const QString *setOf(const QString &ch) {
    if (ch.size() != 1)
        return nullptr;
    if (letterSet.contains(ch.front()))
        return &letterSet;
    if (digitSet.contains(ch.front()))
        return &digitSet;
    return nullptr;
}

std::optional<QString> firstWithPattern(const QString &set, QChar self, const QString &pattern) {
    for (const QChar candidate : set) {
        if (candidate != self && detail::patternAt(detail::indexOfChar(candidate)) == pattern)
            return QString(candidate);
    }
    return std::nullopt;
}

} // namespace

Relatives signRelatives(const QString &ch) {
    const QString *set = setOf(ch);
    if (!set)
        return {};
    const QChar self = ch.front();
    const QString &pattern = detail::patternAt(detail::indexOfChar(self));

    QString mirrored = pattern;
    for (QChar &element : mirrored)
        element = element == u'.' ? u'-' : u'.';
    QString reversed = pattern;
    std::reverse(reversed.begin(), reversed.end());

    Relatives relatives;
    relatives.mirror = firstWithPattern(*set, self, mirrored);
    relatives.reverse = firstWithPattern(*set, self, reversed);
    if (relatives.reverse == relatives.mirror)
        relatives.reverse.reset();
    return relatives;
}

} // namespace tonikey::morse
