#pragma once

#include "audio/engine/messages.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace tonikey::test {

// Collects the processor's messages into preallocated storage, so that it is itself
// allocation-free on the rendering path.
class RecordingSink final : public audio::MessageSink {
public:
    RecordingSink() { messages.reserve(100000); }
    bool send(const audio::OutMessage &message) override {
        if (messages.size() == messages.capacity())
            return false;
        messages.push_back(message);
        return true;
    }
    std::vector<audio::OutMessage> of(audio::OutMessage::Type type) const {
        std::vector<audio::OutMessage> out;
        std::copy_if(messages.begin(), messages.end(), std::back_inserter(out),
                     [type](const audio::OutMessage &m) { return m.type == type; });
        return out;
    }
    // Sample positions of the keyer events of one kind.
    std::vector<std::uint64_t> keyerSamples(audio::KeyerEvent::Kind kind) const {
        std::vector<std::uint64_t> out;
        for (const audio::OutMessage &m : messages)
            if (m.type == audio::OutMessage::Type::Keyer && m.event.kind == kind)
                out.push_back(m.sample);
        return out;
    }
    std::vector<audio::OutMessage> messages;
};

} // namespace tonikey::test
