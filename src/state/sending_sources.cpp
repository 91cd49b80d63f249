#include "state/sending_sources.h"

#include "curriculum/generators.h"
#include "morse/morse.h"
#include "state/koch.h"

#include <algorithm>
#include <array>

namespace tonikey::state {

namespace {

constexpr std::array sources{
    SendingSourceInfo{SendingSource::Radio, "radio", "Abreviações"},
    SendingSourceInfo{SendingSource::Indicativos, "indicativos", "Indicativos"},
    SendingSourceInfo{SendingSource::Qso, "qso", "QSO"},
    SendingSourceInfo{SendingSource::Portugues, "portugues", "Português"},
    SendingSourceInfo{SendingSource::Ingles, "ingles", "Inglês"},
    SendingSourceInfo{SendingSource::Koch, "koch", "Koch"},
    SendingSourceInfo{SendingSource::Letras, "letras", "Letras"},
    SendingSourceInfo{SendingSource::Numeros, "numeros", "Números"},
    SendingSourceInfo{SendingSource::Livre, "livre", "Meu texto"},
};

QString ownCall(const Settings &settings) {
    const QString call = settings.myCall.trimmed();
    return call.isEmpty() ? curriculum::defaultOwnCall : call;
}

// A stored group size outside the settings screen's range would make empty or endless groups.
int groupSize(const Settings &settings) {
    return std::clamp(settings.groupSize, 2, 8);
}

} // namespace

std::span<const SendingSourceInfo> sendingSources() {
    return sources;
}

QString sendingSourceLabel(SendingSource source) {
    return QString::fromUtf8(sources[std::size_t(source)].label);
}

QString initialOwnText(const Settings &settings) {
    return QStringLiteral("CQ CQ DE %1 K").arg(ownCall(settings));
}

QString sendingText(SendingSource source, const Settings &settings, const QString &ownText,
                    const RandomSource &random) {
    switch (source) {
    case SendingSource::Radio:
        return curriculum::drawWords(curriculum::radioAbbreviations(), 2, random);
    case SendingSource::Indicativos:
        return curriculum::randomCallsign(random);
    case SendingSource::Qso:
        return curriculum::contactPhrase(random, ownCall(settings));
    case SendingSource::Portugues:
        return curriculum::drawWords(curriculum::portugueseWords(), 1, random);
    case SendingSource::Ingles:
        return curriculum::drawWords(curriculum::englishWords(), 2, random);
    case SendingSource::Koch:
        return curriculum::randomGroup(kochLessonChars(settings.kochLesson), groupSize(settings),
                                       random);
    case SendingSource::Letras:
        return curriculum::randomGroup(morse::letterSet, groupSize(settings), random);
    case SendingSource::Numeros:
        return curriculum::randomGroup(morse::digitSet, groupSize(settings), random);
    case SendingSource::Livre: {
        const QString text = ownText.trimmed().toUpper();
        return text.isEmpty() ? QStringLiteral("CQ") : text;
    }
    }
    return {};
}

} // namespace tonikey::state
