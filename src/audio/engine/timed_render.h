#pragma once

#include "audio/engine/tone_processor.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace tonikey::audio {

// Renders one block of the device, applying each incoming message at its own sample (its
// `atSample`): a message due inside the block splits the block there, one due already is applied
// at once, and one due after the block stays at the front of the queue for a later block, holding
// back those behind it so that order is kept.
//
// `Queue` is the consumer side of a single-producer single-consumer queue of InMessage with
// read_available(), front() and pop(); nothing here allocates or waits.
template <typename Queue>
void renderWithMessages(ToneProcessor &processor, Queue &incoming, float *interleaved,
                        std::size_t frames, std::size_t channels) {
    std::size_t rendered = 0;
    for (;;) {
        while (incoming.read_available() > 0 && incoming.front().atSample <= processor.position()) {
            processor.handle(incoming.front());
            incoming.pop();
        }
        if (rendered == frames)
            return;
        std::size_t chunk = frames - rendered;
        if (incoming.read_available() > 0) {
            const std::uint64_t until = incoming.front().atSample - processor.position();
            chunk = static_cast<std::size_t>(std::min<std::uint64_t>(chunk, until));
        }
        processor.process(interleaved + rendered * channels, chunk, channels);
        rendered += chunk;
    }
}

} // namespace tonikey::audio
