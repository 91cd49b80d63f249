#include "audio/engine/iambic_keyer.h"

#include <cmath>

namespace tonikey::audio {

namespace {

// A unit longer than this (about six hours at 48 kHz) only comes from a speed near zero; the cap
// keeps the conversion to an integer defined.
constexpr double maxUnitSamples = 1e9;

} // namespace

std::int64_t IambicKeyer::unitSamplesFor(double wpm, double sampleRate) {
    const double samples = std::round(1.2 / wpm * sampleRate);
    if (std::isnan(samples) || samples < 1) {
        return 1;
    }
    return static_cast<std::int64_t>(std::fmin(samples, maxUnitSamples));
}

IambicKeyer::IambicKeyer(double sampleRate, const KeyerConfig &config)
    : sampleRate_(sampleRate), settings_(config),
      unitSamples_(unitSamplesFor(config.wpm, sampleRate)) {}

void IambicKeyer::configure(const KeyerConfig &config) {
    // Neither keying can continue the other's tone or gap, and a key held across the switch
    // would sound on without a break: the switch is a reset, and keys are pressed anew.
    if (straight() != (config.mode == 'S'))
        reset();
    settings_ = config;
    unitSamples_ = unitSamplesFor(settings_.wpm, sampleRate_);
}

void IambicKeyer::setPaddle(char element, bool down) {
    if (element != '.' && element != '-') {
        return;
    }
    const Element e = element == '.' ? Dot : Dash;
    if (down_[e] == down) {
        return;
    }
    down_[e] = down;
    if (down) {
        pressedAt_[e] = clock_;
        // A press of the paddle whose element is sounding counts only while it is held. A straight
        // key has no memory: it sounds exactly while it is held.
        if (!straight() && !(state_ == State::Tone && current_ == e)) {
            memory_[e] = true;
        }
    }
}

void IambicKeyer::reset() {
    if (straight())
        endStraightTone();
    down_ = {};
    memory_ = {};
    state_ = State::Idle;
    remaining_ = 0;
    charPending_ = false;
    wordPending_ = false;
}

bool IambicKeyer::tick() {
    ++clock_;
    if (straight())
        return tickStraight();
    switch (state_) {
    case State::Idle: {
        const bool dot = requested(Dot);
        const bool dash = requested(Dash);
        if (dot && dash) {
            startElement(pressedAt_[Dash] < pressedAt_[Dot] ? Dash : Dot);
        } else if (dot) {
            startElement(Dot);
        } else if (dash) {
            startElement(Dash);
        } else {
            detectGaps();
        }
        break;
    }
    case State::Tone:
        if (modeB() && down_[opposite(current_)]) {
            memory_[opposite(current_)] = true;
        }
        if (--remaining_ <= 0) {
            state_ = State::Gap;
            remaining_ = unitSamples_;
        }
        break;
    case State::Gap:
        if (--remaining_ <= 0) {
            if (requested(opposite(current_))) {
                startElement(opposite(current_));
            } else if (requested(current_)) {
                startElement(current_);
            } else {
                state_ = State::Idle;
                silence_ = 0;
            }
        }
        break;
    }
    return state_ == State::Tone;
}

bool IambicKeyer::tickStraight() {
    const bool keyed = down_[Dot];
    if (keyed != (state_ == State::Tone)) {
        state_ = keyed ? State::Tone : State::Idle;
        produce(keyed ? KeyerEvent::Kind::KeyDown : KeyerEvent::Kind::KeyUp, '.');
    }
    return keyed;
}

// Called between ticks: the tone stops on the next tick, which is where its KeyUp belongs.
void IambicKeyer::endStraightTone() {
    if (state_ != State::Tone)
        return;
    state_ = State::Idle;
    produceAt(KeyerEvent::Kind::KeyUp, '.', clock_);
}

void IambicKeyer::startElement(Element e) {
    memory_[e] = false;
    current_ = e;
    state_ = State::Tone;
    remaining_ = e == Dot ? unitSamples_ : 3 * unitSamples_;
    charPending_ = true;
    wordPending_ = true;
    produce(KeyerEvent::Kind::Element, symbol(e));
}

void IambicKeyer::detectGaps() {
    ++silence_;
    const double unit = static_cast<double>(unitSamples_);
    const double heard = static_cast<double>(silence_) + unit;
    if (charPending_ && heard >= settings_.charGapUnits * unit) {
        charPending_ = false;
        produce(KeyerEvent::Kind::Char);
    }
    if (wordPending_ && heard >= settings_.wordGapUnits * unit) {
        wordPending_ = false;
        produce(KeyerEvent::Kind::Word);
    }
}

void IambicKeyer::produce(KeyerEvent::Kind kind, char element) {
    // clock_ already counts the current tick.
    produceAt(kind, element, clock_ - 1);
}

void IambicKeyer::produceAt(KeyerEvent::Kind kind, char element, std::uint64_t sample) {
    if (eventCount_ == events_.size()) {
        ++droppedEvents_;
        return;
    }
    events_[eventCount_++] = KeyerEvent{kind, element, sample};
}

} // namespace tonikey::audio
