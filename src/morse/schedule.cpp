#include "morse/code_index.h"
#include "morse/morse.h"

namespace tonikey::morse {

double unitSeconds(double wpm) {
    return 1.2 / wpm;
}

Spacing spacingFor(double charWpm, double effectiveWpm) {
    const double unit = unitSeconds(charWpm);
    if (effectiveWpm >= charWpm)
        return {unit, 3 * unit, 7 * unit};
    // At the character speed the 31 units of elements and inner gaps of PARIS take 37.2 / c
    // seconds; the rest of the 60 / s seconds the word must last is shared among its 19 spacing
    // units (four character gaps of 3, one word gap of 7).
    const double delay = (60 * charWpm - 37.2 * effectiveWpm) / (charWpm * effectiveWpm);
    return {unit, 3 * delay / 19, 7 * delay / 19};
}

std::vector<PlaySegment> buildSchedule(const QString &text, double charWpm,
                                       std::optional<double> effectiveWpm) {
    const Spacing spacing = spacingFor(charWpm, effectiveWpm.value_or(charWpm));
    const std::vector<int> tokens = detail::tokenIndices(text);

    std::size_t elements = 0;
    for (const int i : tokens) {
        if (i != detail::separatorIndex)
            elements += std::size_t(detail::patternAt(i).size());
    }
    std::vector<PlaySegment> schedule;
    schedule.reserve(2 * elements);

    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (tokens[k] == detail::separatorIndex) {
            // Replaces the character gap before it rather than adding to it.
            if (!schedule.empty() && !schedule.back().on)
                schedule.back().seconds = spacing.wordGap;
            continue;
        }
        const QString &pattern = detail::patternAt(tokens[k]);
        for (qsizetype e = 0; e < pattern.size(); ++e) {
            const double tone = pattern.at(e) == u'-' ? 3 * spacing.unit : spacing.unit;
            schedule.push_back({true, tone, e == 0 ? std::optional<int>(int(k)) : std::nullopt});
            const bool last = e + 1 == pattern.size();
            schedule.push_back({false, last ? spacing.charGap : spacing.unit, std::nullopt});
        }
    }
    return schedule;
}

} // namespace tonikey::morse
