#pragma once

#include "audio/engine/keyer_types.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tonikey::audio {

// Turns hand-keyed timing (the key's down and up edges, in output samples) into the events the
// iambic keyer reports: an element per mark, `char` once the silence after a mark has lasted
// the character gap, `word` once it has lasted the word gap. The speed is the learner's own,
// tracked from their marks and from the spaces inside characters, starting from the configured
// speed; the gap thresholds are `charGapUnits` and `wordGapUnits` units of that estimate.
//
// An element is only known when the key comes up, so its event is produced then, stamped with
// the sample at which the key went down. Plain C++ and deterministic: the caller says what time
// it is (`advanceTo`) and collects the events.
class StraightKeyDecoder {
public:
    StraightKeyDecoder(double sampleRate, const KeyerConfig &config);

    // Takes wpm, charGapUnits and wordGapUnits. A new speed starts the estimate again from it.
    void configure(const KeyerConfig &config);
    void setSampleRate(double sampleRate);

    // Forgets the character under way: no `char` or `word` follows what was keyed before, and a
    // mark whose key went down before the reset is ignored. The speed estimate is kept.
    void reset();

    // Edges in sample order; a repeated edge changes nothing. Events go to the back of `out`.
    void keyDown(std::uint64_t sample, std::vector<KeyerEvent> &out);
    void keyUp(std::uint64_t sample, std::vector<KeyerEvent> &out);
    // The key has stayed as it is until `sample`: closes the character and the word whose gaps
    // have passed by then.
    void advanceTo(std::uint64_t sample, std::vector<KeyerEvent> &out);

    // The sample at which the next `char` or `word` falls due if the key stays up; none while
    // the key is down or nothing is open.
    std::optional<std::uint64_t> nextDeadline() const;

    // Current estimate of one unit (a dot) in samples, and the dash-to-dot ratio of this hand.
    double unitSamples() const { return unit_; }
    double dashRatio() const { return ratio_; }
    double wpm() const;
    bool keyIsDown() const { return down_; }

    // Marks at or above this many units of the estimate are dashes (the geometric middle between
    // a dot and this hand's dash, so that proportional timing errors weigh the same either way).
    double dashThresholdUnits() const;

private:
    void restartEstimate();
    void learnMark(double samples, bool dash);
    void learnElementSpace(double samples);

    double sampleRate_;
    KeyerConfig config_;
    double unit_ = 1;
    double ratio_ = 3;
    int learned_ = 0; // observations since the estimate restarted, for a quick first lock

    bool down_ = false;
    bool ignoreMark_ = false; // the key went down before a reset
    std::uint64_t downAt_ = 0;
    std::uint64_t upAt_ = 0;
    bool charPending_ = false;
    bool wordPending_ = false;
};

} // namespace tonikey::audio
