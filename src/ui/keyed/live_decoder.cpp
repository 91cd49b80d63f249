/*
 * Feeds keyer events and typed characters into one decoder and reports the results through a
 * signal and an optional callback. Every attach first drops the earlier subscription, so no two
 * clients feed the decoder at once.
 */
#include "ui/keyed/live_decoder.h"

#include "audio/audio_client.h"

namespace tonikey::ui {

LiveDecoder::LiveDecoder(Callback callback, QObject *parent)
    : QObject(parent), callback_(std::move(callback)) {}

LiveDecoder::~LiveDecoder() {
    detach();
}

void LiveDecoder::attach(audio::AudioClient *client) {
    detach();
    if (!client)
        return;
    client_ = client;
    client->resetKeyer();
    subscription_ =
        client->onKeyer([self = QPointer<LiveDecoder>(this)](const audio::KeyerEvent &e) {
            if (self)
                self->push(e);
        });
}

void LiveDecoder::detach() {
    subscription_.reset();
    client_ = nullptr;
}

void LiveDecoder::push(const audio::KeyerEvent &event) {
    const auto entry = decoder_.push(event);
    emit changed();
    // Runs after the signal, so bound views have already been told of the change when the owner
    // reacts.
    if (entry && callback_)
        callback_(*entry, decoder_.text());
}

bool LiveDecoder::type(const QString &ch) {
    // Size counts UTF-16 units, so an empty string and a surrogate pair are both refused.
    if (ch.size() != 1)
        return false;
    const bool added = decoder_.type(ch.front()).has_value();
    if (added)
        emit changed();
    return added;
}

void LiveDecoder::erase() {
    decoder_.erase();
    emit changed();
}

void LiveDecoder::clear() {
    decoder_.clear();
    emit changed();
}

} // namespace tonikey::ui
