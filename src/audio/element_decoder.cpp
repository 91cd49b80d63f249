/*
 * Collects keyed dots and dashes in a pattern until a character event closes it, then looks the
 * pattern up and appends the result to the output. Typed characters go straight into the same
 * list, so both kinds stand in order of completion. A space is added only when the output is
 * non-empty and does not already end in one.
 */
#include "audio/element_decoder.h"

#include "morse/morse.h"

namespace tonikey::audio {

namespace {
const QString space = QStringLiteral(" ");

bool endsWithSpace(const QList<DecodedEntry> &output) {
    return !output.isEmpty() && output.constLast().isSpace();
}
} // namespace

bool ElementDecoder::isErrorPattern(const QString &pattern) {
    return pattern.size() >= 7 && pattern.count(QLatin1Char('.')) == pattern.size();
}

std::optional<DecodedEntry> ElementDecoder::push(const KeyerEvent &event) {
    using Kind = KeyerEvent::Kind;
    switch (event.kind) {
    case Kind::Element:
        pattern_.append(QLatin1Char(event.element == '-' ? '-' : '.'));
        return std::nullopt;
    case Kind::Char: {
        // No element has arrived since the last character or clear(), so there is nothing to
        // decode.
        if (pattern_.isEmpty())
            return std::nullopt;
        DecodedEntry entry;
        entry.pattern = pattern_;
        if (isErrorPattern(pattern_))
            entry.ch = QStringLiteral("<HH>");
        else
            entry.ch = morse::charOf(pattern_).value_or(QStringLiteral("*"));
        pattern_.clear();
        // With A, B and a space in the output, the space and B go and A stays. The sign is
        // returned even when the output was already empty.
        if (entry.isErrorSign()) {
            // The error sign erases the last character, stepping back over one word space.
            if (endsWithSpace(output_))
                output_.removeLast();
            if (!output_.isEmpty())
                output_.removeLast();
        } else {
            output_.append(entry);
        }
        return entry;
    }
    case Kind::Word:
        if (output_.isEmpty() || endsWithSpace(output_))
            return std::nullopt;
        output_.append(DecodedEntry{space, QString(), false});
        return output_.constLast();
    case Kind::KeyDown:
    case Kind::KeyUp:
        // Straight-key edges carry no element; they are decoded from their timing elsewhere.
        return std::nullopt;
    }
    return std::nullopt;
}

// A half-keyed pattern is left alone, so a character typed meanwhile lands before the keyed one.
// One without a Morse pattern changes nothing.
std::optional<DecodedEntry> ElementDecoder::type(QChar ch) {
    if (ch.isSpace()) {
        if (output_.isEmpty() || endsWithSpace(output_))
            return std::nullopt;
        output_.append(DecodedEntry{space, QString(), true});
        return output_.constLast();
    }
    const QString token = QString(ch).toUpper();
    const auto pattern = morse::patternOf(token);
    if (!pattern)
        return std::nullopt;
    output_.append(DecodedEntry{token, *pattern, true});
    return output_.constLast();
}

// Removes exactly one entry, even if it is a space, unlike the error sign.
void ElementDecoder::erase() {
    if (!output_.isEmpty())
        output_.removeLast();
}

void ElementDecoder::clear() {
    pattern_.clear();
    output_.clear();
}

QString ElementDecoder::text() const {
    QString result;
    for (const DecodedEntry &entry : output_)
        result += entry.ch;
    return result;
}

} // namespace tonikey::audio
