#include "audio/straight_key_decoder.h"

#include <algorithm>
#include <cmath>

namespace tonikey::audio {

namespace {
// How far one observation moves the estimate. Marks weigh most; spaces inside a character are
// steadier than a learner's letter spacing but still vary more than marks, so they weigh less;
// the dash ratio of a hand changes slowly.
constexpr double markWeight = 0.3;
constexpr double firstMarkWeight = 0.5;
constexpr double spaceWeight = 0.1;
constexpr double ratioWeight = 0.1;
constexpr double minRatio = 2.2;
constexpr double maxRatio = 4.5;
// One observation counts as at most twice, or at least half, what the estimate expects: a key
// held for seconds or a slip of the finger bends the estimate without breaking it.
constexpr double maxStretch = 2.0;

double clampTo(double observed, double expected) {
    return std::clamp(observed, expected / maxStretch, expected * maxStretch);
}

std::uint64_t samplesAfter(std::uint64_t start, double samples) {
    return start + static_cast<std::uint64_t>(std::ceil(std::max(0.0, samples)));
}
} // namespace

StraightKeyDecoder::StraightKeyDecoder(double sampleRate, const KeyerConfig &config)
    : sampleRate_(sampleRate > 0 ? sampleRate : 48000), config_(config) {
    restartEstimate();
}

void StraightKeyDecoder::configure(const KeyerConfig &config) {
    const bool newSpeed = config.wpm != config_.wpm;
    config_ = config;
    if (newSpeed)
        restartEstimate();
}

void StraightKeyDecoder::setSampleRate(double sampleRate) {
    if (!(sampleRate > 0) || sampleRate == sampleRate_)
        return;
    unit_ *= sampleRate / sampleRate_;
    sampleRate_ = sampleRate;
}

void StraightKeyDecoder::restartEstimate() {
    const double wpm = config_.wpm > 0 && std::isfinite(config_.wpm) ? config_.wpm : 15;
    unit_ = std::max(1.0, 1.2 / wpm * sampleRate_);
    ratio_ = 3;
    learned_ = 0;
}

double StraightKeyDecoder::wpm() const {
    return 1.2 * sampleRate_ / unit_;
}

double StraightKeyDecoder::dashThresholdUnits() const {
    return std::sqrt(ratio_);
}

void StraightKeyDecoder::reset() {
    charPending_ = false;
    wordPending_ = false;
    ignoreMark_ = down_;
}

void StraightKeyDecoder::learnMark(double samples, bool dash) {
    const double weight = learned_ == 0 ? firstMarkWeight : markWeight;
    ++learned_;
    if (!dash) {
        unit_ += weight * (clampTo(samples, unit_) - unit_);
    } else {
        const double observed = clampTo(samples, unit_ * ratio_);
        unit_ += weight * (observed / ratio_ - unit_);
        ratio_ = std::clamp(ratio_ + ratioWeight * (observed / unit_ - ratio_), minRatio, maxRatio);
    }
    unit_ = std::max(1.0, unit_);
}

void StraightKeyDecoder::learnElementSpace(double samples) {
    unit_ += spaceWeight * (clampTo(samples, unit_) - unit_);
    unit_ = std::max(1.0, unit_);
}

void StraightKeyDecoder::keyDown(std::uint64_t sample, std::vector<KeyerEvent> &out) {
    if (down_)
        return;
    advanceTo(sample, out);
    // Still open: the silence was a space between elements of one character.
    if (charPending_ && sample > upAt_)
        learnElementSpace(static_cast<double>(sample - upAt_));
    down_ = true;
    ignoreMark_ = false;
    downAt_ = sample;
}

void StraightKeyDecoder::keyUp(std::uint64_t sample, std::vector<KeyerEvent> &out) {
    if (!down_)
        return;
    down_ = false;
    if (ignoreMark_) {
        ignoreMark_ = false;
        return;
    }
    const double length = static_cast<double>(sample > downAt_ ? sample - downAt_ : 0);
    const bool dash = length >= dashThresholdUnits() * unit_;
    learnMark(length, dash);
    out.push_back({KeyerEvent::Kind::Element, dash ? '-' : '.', downAt_});
    charPending_ = true;
    wordPending_ = true;
    upAt_ = sample;
}

void StraightKeyDecoder::advanceTo(std::uint64_t sample, std::vector<KeyerEvent> &out) {
    if (down_)
        return;
    if (charPending_) {
        const std::uint64_t due = samplesAfter(upAt_, config_.charGapUnits * unit_);
        if (sample < due)
            return;
        charPending_ = false;
        out.push_back({KeyerEvent::Kind::Char, '.', due});
    }
    if (wordPending_) {
        const std::uint64_t due = samplesAfter(upAt_, config_.wordGapUnits * unit_);
        if (sample < due)
            return;
        wordPending_ = false;
        out.push_back({KeyerEvent::Kind::Word, '.', due});
    }
}

std::optional<std::uint64_t> StraightKeyDecoder::nextDeadline() const {
    if (down_)
        return std::nullopt;
    if (charPending_)
        return samplesAfter(upAt_, config_.charGapUnits * unit_);
    if (wordPending_)
        return samplesAfter(upAt_, config_.wordGapUnits * unit_);
    return std::nullopt;
}

} // namespace tonikey::audio
