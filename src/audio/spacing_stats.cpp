#include "audio/spacing_stats.h"

#include <cmath>

namespace tonikey::audio {

void SpacingStats::keyerEvent(const KeyerEvent &event, double unitSamples) {
    switch (event.kind) {
    case KeyerEvent::Kind::Element: {
        const double length = (event.element == '-' ? 3 : 1) * unitSamples;
        mark(event.sample, event.sample + static_cast<std::uint64_t>(std::llround(length)),
             unitSamples);
        break;
    }
    case KeyerEvent::Kind::Char:
        characterClosed();
        break;
    case KeyerEvent::Kind::Word:
        wordClosed();
        break;
    default:
        break;
    }
}

void SpacingStats::mark(std::uint64_t start, std::uint64_t end, double unitSamples) {
    if (hasMark_ && start >= lastEnd_ && unitSamples > 0) {
        const double units = static_cast<double>(start - lastEnd_) / unitSamples;
        if (wordSince_) {
            if (units <= restUnits)
                add(Kind::Word, units);
        } else if (characterSince_) {
            add(Kind::Letter, units);
        }
    }
    hasMark_ = true;
    lastEnd_ = end;
    characterSince_ = false;
    wordSince_ = false;
}

void SpacingStats::add(Kind kind, double units) {
    Sums &sums = kind == Kind::Letter ? letters_ : words_;
    ++sums.count;
    const double delta = units - sums.mean;
    sums.mean += delta / sums.count;
    sums.squares += delta * (units - sums.mean);
    recent_.push_back({kind, units});
    if (recent_.size() > recentLimit)
        recent_.pop_front();
}

SpacingStats::Summary SpacingStats::summary(const Sums &sums) {
    Summary s;
    s.count = sums.count;
    s.mean = sums.mean;
    s.spread = sums.count > 1 ? std::sqrt(sums.squares / (sums.count - 1)) : 0;
    return s;
}

void SpacingStats::clear() {
    *this = SpacingStats();
}

} // namespace tonikey::audio
