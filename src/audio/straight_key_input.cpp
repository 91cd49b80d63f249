#include "audio/straight_key_input.h"

#include <utility>

namespace tonikey::audio {

StraightKeyInput::StraightKeyInput(Send send, Rendered rendered, Collect collect, QObject *parent)
    : QObject(parent), send_(std::move(send)), rendered_(std::move(rendered)),
      collect_(std::move(collect)), decoder_(48000, config_) {
    poll_.setInterval(pollMilliseconds);
    connect(&poll_, &QTimer::timeout, this, &StraightKeyInput::poll);
}

void StraightKeyInput::configure(const KeyerConfig &config) {
    const bool wasActive = active();
    config_ = config;
    decoder_.configure(config);
    // Leaving the straight key, or coming to it, leaves nothing half keyed behind.
    if (wasActive != active())
        reset();
}

void StraightKeyInput::setSampleRate(double sampleRate) {
    decoder_.setSampleRate(sampleRate);
}

void StraightKeyInput::reset() {
    decoder_.reset();
    poll_.stop();
}

void StraightKeyInput::handle(const OutMessage &message) {
    if (!active() || message.type != OutMessage::Type::Keyer)
        return;
    if (message.event.kind == KeyerEvent::Kind::KeyDown)
        decoder_.keyDown(message.event.sample, produced_);
    else if (message.event.kind == KeyerEvent::Kind::KeyUp)
        decoder_.keyUp(message.event.sample, produced_);
    else
        return;
    deliver();
    schedule();
}

void StraightKeyInput::poll() {
    // Read before collecting: every edge before the rendered position is then already in hand.
    const std::optional<std::uint64_t> rendered = rendered_ ? rendered_() : std::nullopt;
    if (collect_)
        collect_();
    if (rendered)
        decoder_.advanceTo(*rendered, produced_);
    deliver();
    schedule();
}

void StraightKeyInput::deliver() {
    // Taken out first: a listener may reset the keyer, which must not touch this batch.
    std::vector<KeyerEvent> batch;
    batch.swap(produced_);
    for (const KeyerEvent &event : batch) {
        OutMessage message = OutMessage::at(OutMessage::Type::Keyer, event.sample);
        message.event = event;
        send_(message);
    }
    if (produced_.empty()) {
        batch.clear();
        produced_.swap(batch); // keeps the capacity
    }
}

void StraightKeyInput::schedule() {
    if (decoder_.nextDeadline()) {
        if (!poll_.isActive())
            poll_.start();
    } else {
        poll_.stop();
    }
}

} // namespace tonikey::audio
