#pragma once

// Lookups shared by the files of this module; not part of its interface.

#include <QString>
#include <QStringView>
#include <vector>

namespace tonikey::morse::detail {

inline constexpr int separatorIndex = -1;

// Index into codeTable() of an exact upper-case token, or -1.
int indexOfToken(QStringView token);
// Index of the single-character token c, or -1.
int indexOfChar(QChar c);
// Index of an exact pattern, or -1.
int indexOfPattern(QStringView pattern);

// The token and pattern of an entry as shared strings, so that handing them out copies nothing.
const QString &tokenAt(int index);
const QString &patternAt(int index);

// The token list of a text as table indices, with separatorIndex for each word separator.
std::vector<int> tokenIndices(const QString &text);

} // namespace tonikey::morse::detail
