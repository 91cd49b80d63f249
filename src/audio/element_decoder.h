#pragma once

#include "audio/engine/keyer_types.h"

#include <QList>
#include <QString>
#include <optional>

namespace tonikey::audio {

// One decoded character: a code-table token, " " for a word space, "*" for a keyed pattern that
// is no character, or "<HH>" for the error sign (which is never kept in the output).
struct DecodedEntry {
    QString ch;
    QString pattern; // empty for a space
    bool typed = false;

    bool isSpace() const { return ch == QLatin1String(" "); }
    bool isErrorSign() const { return ch == QLatin1String("<HH>"); }
    friend bool operator==(const DecodedEntry &, const DecodedEntry &) = default;
};

// Turns the keyer's element, character and word events into text. The keyer decides where
// characters and words end; this only follows its events.
class ElementDecoder {
public:
    std::optional<DecodedEntry> push(const KeyerEvent &event);
    std::optional<DecodedEntry> type(QChar ch);
    void erase();
    void clear();

    const QString &pattern() const { return pattern_; }
    const QString &pending() const { return pattern_; }
    const QList<DecodedEntry> &output() const { return output_; }
    QString text() const;

    // Seven or more dots and nothing else.
    static bool isErrorPattern(const QString &pattern);

private:
    QString pattern_;
    QList<DecodedEntry> output_;
};

} // namespace tonikey::audio
