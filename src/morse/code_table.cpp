#include "morse/code_index.h"
#include "morse/morse.h"

#include <QHash>
#include <array>

namespace tonikey::morse {
namespace {

constexpr std::array<CodeEntry, 54> table{{
    // International Morse code, ITU-R M.1677-1.
    {"A", ".-"},
    {"B", "-..."},
    {"C", "-.-."},
    {"D", "-.."},
    {"E", "."},
    {"F", "..-."},
    {"G", "--."},
    {"H", "...."},
    {"I", ".."},
    {"J", ".---"},
    {"K", "-.-"},
    {"L", ".-.."},
    {"M", "--"},
    {"N", "-."},
    {"O", "---"},
    {"P", ".--."},
    {"Q", "--.-"},
    {"R", ".-."},
    {"S", "..."},
    {"T", "-"},
    {"U", "..-"},
    {"V", "...-"},
    {"W", ".--"},
    {"X", "-..-"},
    {"Y", "-.--"},
    {"Z", "--.."},
    {"0", "-----"},
    {"1", ".----"},
    {"2", "..---"},
    {"3", "...--"},
    {"4", "....-"},
    {"5", "....."},
    {"6", "-...."},
    {"7", "--..."},
    {"8", "---.."},
    {"9", "----."},
    {".", ".-.-.-"},
    {",", "--..--"},
    {"?", "..--.."},
    {"/", "-..-."},
    {"=", "-...-"}, // BT
    {"+", ".-.-."}, // AR
    {"-", "-....-"},
    {"@", ".--.-."},
    {"'", ".----."},
    {":", "---..."},
    {"(", "-.--."}, // KN
    {")", "-.--.-"},
    {"\"", ".-..-."},
    {"!", "-.-.--"},
    // Prosigns are sent as one run, without character gaps inside.
    {"<SK>", "...-.-"},
    {"<AS>", ".-..."},
    {"<SOS>", "...---..."},
    {"<HH>", "........"},
}};

constexpr std::array<ProsignLabel, 7> labels{{
    {"=", "BT (separador)"},
    {"+", "AR (fim de mensagem)"},
    {"(", "KN (só a estação chamada)"},
    {"<SK>", "SK (fim de contato)"},
    {"<AS>", "AS (aguarde)"},
    {"<SOS>", "SOS"},
    {"<HH>", "Erro (8 pontos)"},
}};

constexpr std::array<const char *, 26> phonetics{
    "Alfa",    "Bravo", "Charlie", "Delta",  "Echo",     "Foxtrot", "Golf",   "Hotel",  "India",
    "Juliett", "Kilo",  "Lima",    "Mike",   "November", "Oscar",   "Papa",   "Quebec", "Romeo",
    "Sierra",  "Tango", "Uniform", "Victor", "Whiskey",  "X-ray",   "Yankee", "Zulu"};

struct Index {
    std::vector<QString> tokens;
    std::vector<QString> patterns;
    QHash<QString, int> byToken;
    QHash<QString, int> byPattern;
    std::array<int, 128> byAscii{};

    Index() {
        byAscii.fill(-1);
        for (int i = 0; i < int(table.size()); ++i) {
            tokens.push_back(QString::fromLatin1(table[i].token));
            patterns.push_back(QString::fromLatin1(table[i].pattern));
            byToken.insert(tokens.back(), i);
            byPattern.insert(patterns.back(), i);
            if (tokens.back().size() == 1)
                byAscii[static_cast<unsigned char>(table[i].token[0])] = i;
        }
    }
};

const Index &index() {
    static const Index instance;
    return instance;
}

} // namespace

namespace detail {

int indexOfToken(QStringView token) {
    if (token.size() == 1)
        return indexOfChar(token.front());
    return index().byToken.value(token.toString(), -1);
}

int indexOfChar(QChar c) {
    const char16_t code = c.unicode();
    return code < 128 ? index().byAscii[code] : -1;
}

int indexOfPattern(QStringView pattern) {
    return index().byPattern.value(pattern.toString(), -1);
}

const QString &tokenAt(int i) {
    return index().tokens[std::size_t(i)];
}
const QString &patternAt(int i) {
    return index().patterns[std::size_t(i)];
}

} // namespace detail

std::span<const CodeEntry> codeTable() {
    return table;
}

std::optional<QString> patternOf(const QString &token) {
    const int i = detail::indexOfToken(token.toUpper());
    if (i < 0)
        return std::nullopt;
    return detail::patternAt(i);
}

std::optional<QString> charOf(const QString &pattern) {
    const int i = detail::indexOfPattern(pattern);
    if (i < 0)
        return std::nullopt;
    return detail::tokenAt(i);
}

QString displayPattern(const QString &pattern) {
    QString shown = pattern;
    shown.replace(u'.', QChar(0x00B7)).replace(u'-', QChar(0x2212));
    return shown;
}

QStringList phoneticNames() {
    QStringList names;
    names.reserve(qsizetype(phonetics.size()));
    for (const char *name : phonetics)
        names.append(QString::fromLatin1(name));
    return names;
}

QString phoneticName(const QString &ch) {
    const QString upper = ch.toUpper();
    if (upper.size() != 1)
        return {};
    const qsizetype i = letterSet.indexOf(upper.front());
    return i < 0 ? QString() : QString::fromLatin1(phonetics[std::size_t(i)]);
}

std::span<const ProsignLabel> prosignLabels() {
    return labels;
}

QString prosignLabel(const QString &token) {
    for (const ProsignLabel &entry : labels) {
        if (token == QLatin1StringView(entry.token))
            return QString::fromUtf8(entry.label);
    }
    return {};
}

} // namespace tonikey::morse
