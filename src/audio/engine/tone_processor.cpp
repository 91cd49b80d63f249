#include "audio/engine/tone_processor.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tonikey::audio {
namespace {

constexpr double amplitudePerVolume = 0.6;
constexpr double fallbackSampleRate = 48000;

double usableRate(double sampleRate) {
    return std::isfinite(sampleRate) && sampleRate > 0 ? sampleRate : fallbackSampleRate;
}

// A NaN or an out-of-range number here would reach the speakers as noise or clipping, so such
// values fall back to the defaults or are clamped to what can sound.
KeyerConfig sanitized(KeyerConfig config, double sampleRate) {
    const KeyerConfig defaults;
    if (!std::isfinite(config.volume))
        config.volume = defaults.volume;
    config.volume = std::clamp(config.volume, 0.0, 1.0);
    if (!std::isfinite(config.toneHz) || config.toneHz <= 0)
        config.toneHz = defaults.toneHz;
    config.toneHz = std::min(config.toneHz, sampleRate / 2);
    return config;
}

} // namespace

ToneProcessor::ToneProcessor(double sampleRate, MessageSink &sink)
    : sampleRate_(usableRate(sampleRate)), sink_(sink), keyer_(sampleRate_, config_),
      rampStep_(1.0 / (rampSeconds * sampleRate_)) {}

std::int64_t ToneProcessor::segmentSamples(double seconds, double sampleRate) {
    const double samples = seconds * sampleRate;
    if (!(samples > 0))
        return 0;
    // A day of sound is far beyond any schedule and far below the range of the counter.
    const double longest = 86400.0 * sampleRate;
    return static_cast<std::int64_t>(std::llround(std::min(samples, longest)));
}

void ToneProcessor::send(const OutMessage &message) {
    if (!sink_.send(message))
        dropped_.fetch_add(1, std::memory_order_relaxed);
}

void ToneProcessor::finishPlay(std::uint64_t sample) {
    auto done = OutMessage::at(OutMessage::Type::Done, sample);
    done.id = play_.schedule->id;
    done.schedule = play_.schedule;
    play_ = Play{};
    send(done);
}

void ToneProcessor::handle(const InMessage &message) {
    switch (message.type) {
    case InMessage::Type::Paddle:
        keyer_.setPaddle(message.element, message.down);
        break;
    case InMessage::Type::Config:
        config_ = sanitized(message.config, sampleRate_);
        keyer_.configure(config_);
        break;
    case InMessage::Type::Play:
        if (message.schedule == nullptr)
            break;
        if (play_.schedule != nullptr)
            finishPlay(position_);
        play_ = Play{message.schedule};
        play_.holdOff = silenceOwed(*message.schedule);
        break;
    case InMessage::Type::Stop:
        if (play_.schedule != nullptr)
            finishPlay(position_);
        break;
    case InMessage::Type::Reset:
        keyer_.reset();
        break;
    }
}

// A play that replaces one whose tone sounds, or has just ended, would otherwise join that tone
// (a cut-off dash running straight into the next dot). The new play waits until one unit of
// silence has passed since that tone, counting its own leading silence.
std::int64_t ToneProcessor::silenceOwed(const Schedule &next) const {
    if (!playerHasSounded_)
        return 0;
    const auto &segments = next.segments;
    std::int64_t unit =
        std::isfinite(next.unitSeconds) ? segmentSamples(next.unitSeconds, sampleRate_) : 0;
    if (unit == 0) {
        for (const ScheduleSegment &segment : segments) {
            const std::int64_t samples = segmentSamples(segment.seconds, sampleRate_);
            if (samples > 0 && (unit == 0 || samples < unit))
                unit = samples;
        }
    }
    std::int64_t owed = unit - static_cast<std::int64_t>(position_ - playerToneEnd_);
    for (auto it = segments.begin(); owed > 0 && it != segments.end() && !it->on; ++it)
        owed -= segmentSamples(it->seconds, sampleRate_);
    return std::max<std::int64_t>(owed, 0);
}

bool ToneProcessor::tickPlayer() {
    if (play_.schedule == nullptr)
        return false;
    if (play_.holdOff > 0) {
        --play_.holdOff;
        return false;
    }
    const auto &segments = play_.schedule->segments;
    while (play_.remaining <= 0) {
        ++play_.index;
        if (play_.index >= static_cast<std::int64_t>(segments.size())) {
            finishPlay(position_);
            return false;
        }
        const ScheduleSegment &segment = segments[static_cast<std::size_t>(play_.index)];
        play_.remaining = segmentSamples(segment.seconds, sampleRate_);
        play_.on = segment.on;
        if (segment.mark != ScheduleSegment::noMark) {
            auto mark = OutMessage::at(OutMessage::Type::Mark, position_);
            mark.id = play_.schedule->id;
            mark.index = segment.mark;
            send(mark);
        }
    }
    --play_.remaining;
    return play_.on;
}

void ToneProcessor::process(float *interleaved, std::size_t frames, std::size_t channels) {
    const double step = 2 * std::numbers::pi * config_.toneHz / sampleRate_;
    const double amplitude = config_.volume * amplitudePerVolume;
    constexpr double fullTurn = 2 * std::numbers::pi;

    for (std::size_t frame = 0; frame < frames; ++frame, ++position_) {
        const bool keyed = keyer_.tick();
        const bool scheduled = tickPlayer();
        if (scheduled) {
            playerToneEnd_ = position_ + 1;
            playerHasSounded_ = true;
        }
        const bool on = keyed || scheduled;
        if (on != toneOn_) {
            toneOn_ = on;
            auto tone = OutMessage::at(OutMessage::Type::Tone, position_);
            tone.on = on;
            send(tone);
        }
        gain_ = on ? std::min(1.0, gain_ + rampStep_) : std::max(0.0, gain_ - rampStep_);
        const double shape = 0.5 - 0.5 * std::cos(std::numbers::pi * gain_);
        phase_ += step;
        if (phase_ > fullTurn)
            phase_ -= fullTurn;
        const auto value = static_cast<float>(std::sin(phase_) * shape * amplitude);
        float *out = interleaved + frame * channels;
        for (std::size_t channel = 0; channel < channels; ++channel)
            out[channel] = value;
    }

    for (const KeyerEvent &event : keyer_.events()) {
        auto message = OutMessage::at(OutMessage::Type::Keyer, event.sample);
        message.event = event;
        send(message);
    }
    keyer_.clearEvents();
    droppedKeyerEvents_.store(keyer_.droppedEvents(), std::memory_order_relaxed);
}

} // namespace tonikey::audio
