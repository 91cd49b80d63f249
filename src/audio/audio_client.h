#pragma once

#include "audio/device/audio_device.h"
#include "audio/engine/keyer_types.h"
#include "audio/engine/messages.h"
#include "audio/straight_key_input.h"
#include "base/listener_list.h"

#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QString>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

class QSocketNotifier;
class QTimer;

namespace tonikey::audio {

// What a play or a start fails with when there is no audio device.
class AudioUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The one front of the audio engine, living on the interface thread and shared by every
// screen. Opens the device lazily on start(), keeps what is posted before that in order, numbers
// plays and completes each when its schedule's `done` comes back, and fans every message of the
// processor out to the listeners.
//
// The audio thread wakes the interface through a descriptor watched by a QSocketNotifier, so
// messages are dispatched promptly from the event loop without polling.
class AudioClient : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    Q_PROPERTY(int sampleRate READ sampleRate NOTIFY runningChanged)
    Q_PROPERTY(int bufferFrames READ bufferFrames NOTIFY runningChanged)
    Q_PROPERTY(QString driver READ driver NOTIFY runningChanged)
    Q_PROPERTY(bool startFailed READ startFailed NOTIFY runningChanged)
    Q_PROPERTY(int deviceBufferFrames READ deviceBufferFrames NOTIFY soundPathChanged)
    Q_PROPERTY(double keyToSoundMs READ keyToSoundMs NOTIFY soundPathChanged)

public:
    using Listener = std::function<void(const OutMessage &)>;
    using MarkHandler = std::function<void(int index)>;

    explicit AudioClient(QObject *parent = nullptr);
    AudioClient(AudioDevice::Options options, QObject *parent);
    ~AudioClient() override;

    // The one shared start: the first call opens the device on a thread of its own (probing
    // drivers can take long, and the first key press must not wait for it) and completes on this
    // thread once it is open; every later call returns the same future. Messages and plays wait
    // in the backlog meanwhile. A failed start is not retried during the run.
    QFuture<void> start();

    // Sends the message to the processor, or keeps it in the backlog until the device exists.
    void post(const InMessage &message);

    // Every message of the processor, until the subscription ends. One added while messages are
    // dispatched hears from the next message on; one ended then is not called any more.
    base::Subscription subscribe(Listener listener);
    base::Subscription onKeyer(std::function<void(const KeyerEvent &)> handler);

    // Remembered and posted; the last configuration given before start is applied first at start.
    void configure(const KeyerConfig &config);
    // Starts the audio (without waiting) and presses or releases the paddle of '.' or '-'. `at`
    // is when the key event happened: once the audio runs, the change takes effect at the sample
    // rendering at that moment plus keyLatencyFrames(), so every edge has the same latency.
    void paddle(char element, bool down);
    void paddle(char element, bool down, std::chrono::steady_clock::time_point at);
    Q_INVOKABLE void paddle(const QString &element, bool down);
    Q_INVOKABLE void resetKeyer();

    // Completes when the schedule is no longer current (finished, replaced or stopped); fails
    // with AudioUnavailable when the audio cannot start. `onMark` gets each mark of this play;
    // `unitSeconds` is the Morse unit the segments were built with (see Schedule).
    QFuture<void> play(std::vector<ScheduleSegment> segments, MarkHandler onMark = {},
                       double unitSeconds = 0);
    Q_INVOKABLE void stop();

    bool running() const { return device_ != nullptr; }
    bool startFailed() const { return startFailed_; }
    QString startError() const { return startError_; }
    int sampleRate() const { return device_ ? device_->format().sampleRate : 0; }
    int bufferFrames() const { return device_ ? device_->format().bufferFrames : 0; }
    QString driver() const;
    // The constant delay of a key edge behind its key event: one device block.
    int keyLatencyFrames() const { return bufferFrames(); }
    // What the driver holds between a rendered sample and the speaker (see AudioDevice).
    int deviceBufferFrames() const { return device_ ? device_->deviceBufferFrames() : 0; }
    // From a key event to its sound leaving for the speaker: the key latency and the device
    // buffer, in milliseconds; 0 before start.
    double keyToSoundMs() const;

    // Messages waiting for the device to exist, in posting order.
    const std::vector<InMessage> &backlog() const { return backlog_; }
    // Plays whose `done` has not come back yet.
    std::size_t pendingPlays() const { return plays_.size(); }
    // Messages that found the incoming queue full (they wait and are retried in order) and
    // messages the audio thread could not deliver.
    std::uint64_t incomingOverflows() const { return incomingOverflows_; }
    std::uint64_t droppedFromAudio() const;

    // When the audio thread rendered (or will render) a sample position; none before start or
    // before the first block.
    std::optional<std::chrono::steady_clock::time_point> timeOfSample(std::uint64_t sample) const;
    // The first sample of the block the audio thread rendered last; none before the first block.
    std::optional<std::uint64_t> renderedPosition() const;

    // In mode 'S', the decoder that turns the key's edges into the keyer's events.
    const StraightKeyInput &straightKey() const { return *straight_; }
    StraightKeyInput &straightKey() { return *straight_; }
    // The device's block clock; none before start.
    const BlockClock *blockClock() const { return device_ ? &device_->clock() : nullptr; }

signals:
    // Also when the start failed.
    void runningChanged();
    void soundPathChanged();

private:
    struct PendingPlay {
        QPromise<void> promise;
        MarkHandler onMark;
        std::unique_ptr<Schedule> schedule;
    };

    void finishStart(std::unique_ptr<AudioDevice> device, const QString &error,
                     QPromise<void> &promise);
    void send(const InMessage &message);
    void flushWaiting();
    void drain();
    void dispatch(const OutMessage &message);
    void checkSoundPath();

    AudioDevice::Options options_;
    std::unique_ptr<AudioDevice> device_;
    QSocketNotifier *notifier_ = nullptr;
    QTimer *retry_ = nullptr;
    StraightKeyInput *straight_ = nullptr;
    std::optional<QFuture<void>> starting_;
    std::thread opener_;
    bool startFailed_ = false;
    QString startError_;
    std::optional<KeyerConfig> config_;
    std::vector<InMessage> backlog_;
    std::deque<InMessage> waiting_; // found the incoming queue full
    std::uint64_t incomingOverflows_ = 0;
    std::uint64_t reportedDrops_ = 0;
    int reportedBufferFrames_ = 0;
    std::uint64_t nextId_ = 1;
    base::ListenerList<const OutMessage &> listeners_;
    std::map<std::uint64_t, PendingPlay> plays_;
};

} // namespace tonikey::audio
