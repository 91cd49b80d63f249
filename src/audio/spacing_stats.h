#pragma once

#include "audio/engine/keyer_types.h"

#include <cstddef>
#include <cstdint>
#include <deque>

namespace tonikey::audio {

// How the learner spaces letters and words, in units of their speed: the silence from the end
// of a character's last mark to the start of the next character's first mark, counted as a
// letter gap when a character closed in between and as a word gap when a word did. Fed by the
// keyer's events (whose marks last exactly one or three units) or by the hand key's own marks.
class SpacingStats {
public:
    enum class Kind : std::uint8_t { Letter, Word };

    struct Gap {
        Kind kind = Kind::Letter;
        double units = 0;
    };

    struct Summary {
        int count = 0;
        double mean = 0;   // units
        double spread = 0; // standard deviation, units; 0 below two gaps
    };

    // The plot's memory.
    static constexpr std::size_t recentLimit = 24;
    // A word gap past this is the learner pausing, not spacing: it is not counted.
    static constexpr double restUnits = 14;

    // An event of the iambic keyer, whose unit is `unitSamples`.
    void keyerEvent(const KeyerEvent &event, double unitSamples);
    // A mark keyed by hand from `start` to `end`, with the unit estimated at that moment.
    void mark(std::uint64_t start, std::uint64_t end, double unitSamples);
    void characterClosed() { characterSince_ = true; }
    void wordClosed() { wordSince_ = true; }
    // The keyer was reset: the next mark starts afresh, with no gap before it.
    void interrupt() { hasMark_ = false; }
    void clear();

    Summary letters() const { return summary(letters_); }
    Summary words() const { return summary(words_); }
    // Oldest first, at most recentLimit.
    const std::deque<Gap> &recent() const { return recent_; }

private:
    struct Sums {
        int count = 0;
        double mean = 0;
        double squares = 0; // sum of squared deviations (Welford)
    };
    static Summary summary(const Sums &sums);
    void add(Kind kind, double units);

    bool hasMark_ = false;
    std::uint64_t lastEnd_ = 0;
    bool characterSince_ = false;
    bool wordSince_ = false;
    Sums letters_;
    Sums words_;
    std::deque<Gap> recent_;
};

} // namespace tonikey::audio
