#pragma once

#include "audio/engine/keyer_types.h"
#include "audio/engine/messages.h"
#include "audio/straight_key_decoder.h"

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tonikey::audio {

// The interface side of the straight key: in mode 'S' the audio thread reports only the key's
// edges, and this turns them into the keyer's element, char and word events, sent on as
// ordinary `keyer` messages so that everything that follows the keyer follows the straight key
// unchanged. A character or word closes once the audio thread has rendered past its gap; while
// one is open, the rendered position is looked at every few milliseconds, and not at all
// otherwise.
class StraightKeyInput : public QObject {
    Q_OBJECT

public:
    static constexpr int pollMilliseconds = 8;

    // `send` delivers a produced message to the listeners; `rendered` tells how far the audio
    // thread has rendered (none before the first block); `collect` hands over the messages the
    // audio thread has already sent, so that no edge is overtaken by a gap closing after it.
    using Send = std::function<void(const OutMessage &)>;
    using Rendered = std::function<std::optional<std::uint64_t>()>;
    using Collect = std::function<void()>;

    StraightKeyInput(Send send, Rendered rendered, Collect collect, QObject *parent = nullptr);

    void configure(const KeyerConfig &config);
    void setSampleRate(double sampleRate);
    // The keyer was reset: the character under way is dropped.
    void reset();
    // Every message of the audio thread, after its listeners have seen it.
    void handle(const OutMessage &message);
    // Looks at the rendered position now: what the poll timer does.
    void poll();

    bool active() const { return config_.mode == 'S'; }
    const StraightKeyDecoder &decoder() const { return decoder_; }
    QTimer &pollTimer() { return poll_; }

private:
    void deliver();
    void schedule();

    Send send_;
    Rendered rendered_;
    Collect collect_;
    KeyerConfig config_;
    StraightKeyDecoder decoder_;
    std::vector<KeyerEvent> produced_;
    QTimer poll_;
};

} // namespace tonikey::audio
