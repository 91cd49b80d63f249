#pragma once

// The nine sources of the sending practice's texts, in the order of their buttons, and the text
// each produces from the settings of the moment.

#include "state/random_source.h"
#include "state/settings.h"

#include <QString>
#include <span>

namespace tonikey::state {

enum class SendingSource {
    Radio,
    Indicativos,
    Qso,
    Portugues,
    Ingles,
    Koch,
    Letras,
    Numeros,
    Livre
};

struct SendingSourceInfo {
    SendingSource source;
    const char *value; // the source's name
    const char *label; // UTF-8, the button's and the history's text
};
std::span<const SendingSourceInfo> sendingSources();
QString sendingSourceLabel(SendingSource source);

// "CQ CQ DE {callsign} K", with the stand-in callsign when the learner has none.
QString initialOwnText(const Settings &settings);

// A text of `source`. `ownText` is the learner's own text, used by Livre (trimmed, upper-cased,
// "CQ" when empty).
QString sendingText(SendingSource source, const Settings &settings, const QString &ownText,
                    const RandomSource &random);

} // namespace tonikey::state
