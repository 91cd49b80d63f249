/*
 * Carries messages between the interface thread and the audio thread. Going out, a message passes
 * post(), which keeps it in backlog_ until the device is open, then send(), which parks it in
 * waiting_ while the device's queue is full. Coming back, the wake descriptor triggers drain(),
 * which hands messages to dispatch() for the play they belong to, the listeners and the straight
 * key. Opening runs on opener_, but its result is queued back to the interface thread, where the
 * members are changed.
 */
#include "audio/audio_client.h"

#include <QDebug>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace tonikey::audio {
namespace {

// The device's period is measured over its first few hundred blocks; by then it is known.
constexpr int soundPathSettleMilliseconds = 1500;

// A full incoming queue means the audio thread has stalled for a long while; retrying a few
// milliseconds later is soon enough and never spins.
constexpr int retryMilliseconds = 3;

// Returns a future that has already finished with the failure, so callers handle it the same way
// as a play that fails later.
QFuture<void> failedFuture(const QString &why) {
    QPromise<void> promise;
    promise.start();
    promise.setException(std::make_exception_ptr(AudioUnavailable(why.toStdString())));
    promise.finish();
    return promise.future();
}

} // namespace

AudioClient::AudioClient(QObject *parent) : AudioClient(AudioDevice::Options{}, parent) {}

AudioClient::AudioClient(AudioDevice::Options options, QObject *parent)
    : QObject(parent), options_(std::move(options)) {
    retry_ = new QTimer(this);
    retry_->setSingleShot(true);
    retry_->setInterval(retryMilliseconds);
    connect(retry_, &QTimer::timeout, this, &AudioClient::flushWaiting);
    // The straight key works through these three callbacks. What it sends goes directly to
    // listeners_ and not through dispatch(), so it is not handed back its own messages.
    straight_ =
        new StraightKeyInput([this](const OutMessage &m) { listeners_.notify(m); },
                             [this] { return renderedPosition(); }, [this] { drain(); }, this);
}

AudioClient::~AudioClient() {
    // An open still under way hands its device to a call that is dropped with this object.
    if (opener_.joinable())
        opener_.join();
    // The notifier watches a descriptor that the device closes, so it goes first. Closing the
    // device then ends the audio thread before plays_ frees the schedules, which that thread was
    // given as plain pointers.
    delete notifier_;
    notifier_ = nullptr;
    device_.reset();
    // Nobody will answer these any more; release their callers.
    for (auto &[id, play] : plays_)
        play.promise.finish();
}

QFuture<void> AudioClient::start() {
    if (starting_)
        return *starting_;

    // Shared because the thread and the queued call both hold it, and a QPromise can be moved but
    // not copied.
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    starting_ = promise->future();
    // The options are copied in here, so the opening thread reads no member of this object.
    opener_ = std::thread([this, options = options_, promise] {
        std::string error;
        // Shared so that the queued call can be copied; a call dropped with this object closes
        // the device as it goes.
        auto device =
            std::make_shared<std::unique_ptr<AudioDevice>>(AudioDevice::open(options, error));
        QMetaObject::invokeMethod(
            this,
            [this, device, error = QString::fromStdString(error), promise] {
                finishStart(std::move(*device), error, *promise);
            },
            Qt::QueuedConnection);
    });
    return *starting_;
}

void AudioClient::finishStart(std::unique_ptr<AudioDevice> device, const QString &error,
                              QPromise<void> &promise) {
    // Queuing this call was the thread's last work, so the join hardly waits. A std::thread still
    // joinable when destroyed would end the program.
    if (opener_.joinable())
        opener_.join();
    if (!device) {
        // From here on play() fails at once instead of adding an entry to plays_.
        startFailed_ = true;
        startError_ = error.isEmpty() ? QStringLiteral("the audio device did not open") : error;
        qWarning().noquote() << "audio: start failed:" << startError_;
        // Plays made while it was opening fail now, and their schedules are never sent.
        std::erase_if(backlog_, [](const InMessage &m) { return m.type == InMessage::Type::Play; });
        for (auto &[id, play] : plays_) {
            play.promise.setException(
                std::make_exception_ptr(AudioUnavailable(startError_.toStdString())));
            play.promise.finish();
        }
        plays_.clear();
        promise.setException(std::make_exception_ptr(AudioUnavailable(startError_.toStdString())));
        promise.finish();
        emit runningChanged();
        return;
    }

    device_ = std::move(device);
    straight_->setSampleRate(device_->format().sampleRate);
    notifier_ = new QSocketNotifier(device_->wakeDescriptor(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &AudioClient::drain);

    // The remembered configuration goes ahead of the backlog, which still holds each configure()
    // call in its place: after configure A, paddle, configure B, the processor is sent B, A,
    // paddle, B.
    if (config_)
        send(InMessage::configure(*config_));
    for (const InMessage &message : backlog_)
        send(message);
    backlog_.clear();
    promise.finish();
    // The baseline for checkSoundPath(). The measured period can raise the value once blocks have
    // run, and soundPathChanged is then emitted again only if it differs.
    reportedBufferFrames_ = device_->deviceBufferFrames();
    QTimer::singleShot(soundPathSettleMilliseconds, this, &AudioClient::checkSoundPath);
    emit runningChanged();
    emit soundPathChanged();
}

void AudioClient::checkSoundPath() {
    if (!device_ || device_->deviceBufferFrames() == reportedBufferFrames_)
        return;
    reportedBufferFrames_ = device_->deviceBufferFrames();
    emit soundPathChanged();
}

double AudioClient::keyToSoundMs() const {
    if (!device_ || device_->format().sampleRate <= 0)
        return 0;
    // With a key latency of 256 frames and a device buffer of 512 at 48000 Hz this is 1000 * 768 /
    // 48000 = 16 ms.
    return 1000.0 * (keyLatencyFrames() + deviceBufferFrames()) / device_->format().sampleRate;
}

void AudioClient::post(const InMessage &message) {
    if (!device_) {
        backlog_.push_back(message);
        return;
    }
    send(message);
}

void AudioClient::send(const InMessage &message) {
    // Once one message waits, later ones line up behind it without trying the device; otherwise a
    // release could overtake its press. Those followers count as overflows too.
    if (waiting_.empty() && device_->post(message))
        return;
    ++incomingOverflows_;
    waiting_.push_back(message);
    retry_->start();
}

// Called by the timer and by drain(). The timer is single-shot, so it is started again while
// something is left. device_ exists here, because waiting_ is filled by send() alone, which runs
// after the opening.
void AudioClient::flushWaiting() {
    while (!waiting_.empty() && device_->post(waiting_.front()))
        waiting_.pop_front();
    if (!waiting_.empty())
        retry_->start();
}

base::Subscription AudioClient::subscribe(Listener listener) {
    return listeners_.add(std::move(listener));
}

base::Subscription AudioClient::onKeyer(std::function<void(const KeyerEvent &)> handler) {
    return subscribe([handler = std::move(handler)](const OutMessage &message) {
        if (message.type == OutMessage::Type::Keyer)
            handler(message.event);
    });
}

void AudioClient::configure(const KeyerConfig &config) {
    config_ = config;
    straight_->configure(config);
    post(InMessage::configure(config));
}

void AudioClient::paddle(char element, bool down) {
    paddle(element, down, std::chrono::steady_clock::now());
}

void AudioClient::paddle(char element, bool down, std::chrono::steady_clock::time_point at) {
    if (element != '.' && element != '-')
        return;
    start();
    InMessage message = InMessage::paddle(element, down);
    if (device_) {
        // Before the first block the clock has no point to count from, so the message keeps its
        // default atSample. The max() keeps a negative latency from turning into a huge unsigned
        // number.
        if (const auto point = device_->clock().read())
            message.atSample = keyEventSample(
                *point, at, std::chrono::steady_clock::now(), device_->format().sampleRate,
                static_cast<std::uint64_t>(std::max(0, keyLatencyFrames())));
    }
    post(message);
}

void AudioClient::paddle(const QString &element, bool down) {
    // A character outside Latin-1 becomes 0 here, which the overload for char ignores like
    // anything else that is not '.' or '-'.
    if (element.size() == 1)
        paddle(element.at(0).toLatin1(), down);
}

void AudioClient::resetKeyer() {
    straight_->reset();
    post(InMessage::reset());
}

void AudioClient::stop() {
    post(InMessage::stop());
}

QFuture<void> AudioClient::play(std::vector<ScheduleSegment> segments, MarkHandler onMark,
                                double unitSeconds) {
    start();
    if (startFailed_)
        return failedFuture(startError_);

    const std::uint64_t id = nextId_++;
    auto schedule = std::make_unique<Schedule>(Schedule{id, std::move(segments), unitSeconds});
    // The message carries this plain pointer while plays_ owns the schedule. Moving the unique_ptr
    // into the map does not move the Schedule itself, so the pointer stays valid until `done`
    // arrives or the start fails.
    const Schedule *handed = schedule.get();
    PendingPlay &pending =
        plays_.emplace(id, PendingPlay{QPromise<void>(), std::move(onMark), std::move(schedule)})
            .first->second;
    pending.promise.start();
    QFuture<void> future = pending.promise.future();
    post(InMessage::play(handed));
    return future;
}

void AudioClient::drain() {
    if (!device_)
        return;
    // Cleared before reading, so a message pushed while we read wakes us again.
    device_->clearWake();
    OutMessage message;
    while (device_ && device_->pop(message))
        dispatch(message);

    // The device's count is a running total, so just the growth is logged: 5 reported before and 7
    // now logs 2.
    if (const std::uint64_t dropped = droppedFromAudio(); dropped > reportedDrops_) {
        qWarning() << "audio: the audio thread lost" << dropped - reportedDrops_ << "messages";
        reportedDrops_ = dropped;
    }
    if (!waiting_.empty())
        flushWaiting();
    checkSoundPath();
}

void AudioClient::dispatch(const OutMessage &message) {
    // Keeps the schedule alive until every listener has seen its `done`.
    std::unique_ptr<Schedule> finished;
    const bool ofAPlay =
        message.type == OutMessage::Type::Mark || message.type == OutMessage::Type::Done;
    if (auto play = ofAPlay ? plays_.find(message.id) : plays_.end(); play != plays_.end()) {
        if (message.type == OutMessage::Type::Mark && play->second.onMark) {
            // The handler may start another play: adding to a std::map leaves this entry where it
            // is.
            play->second.onMark(message.index);
        } else if (message.type == OutMessage::Type::Done) {
            finished = std::move(play->second.schedule);
            QPromise<void> promise = std::move(play->second.promise);
            // The entry goes before the promise finishes, so code that reacts to the future no
            // longer finds this play in pendingPlays().
            plays_.erase(play);
            promise.finish();
        }
    }

    listeners_.notify(message);
    // Comes after the listeners, so whatever the straight key sends in response reaches them
    // behind the message that caused it.
    straight_->handle(message);
}

std::optional<std::uint64_t> AudioClient::renderedPosition() const {
    if (!device_)
        return std::nullopt;
    if (const auto point = device_->clock().read())
        return point->sample;
    return std::nullopt;
}

QString AudioClient::driver() const {
    return device_ ? QString::fromStdString(device_->format().driver) : QString();
}

std::uint64_t AudioClient::droppedFromAudio() const {
    return device_ ? device_->droppedMessages() + device_->droppedKeyerEvents() : 0;
}

std::optional<std::chrono::steady_clock::time_point>
AudioClient::timeOfSample(std::uint64_t sample) const {
    if (!device_)
        return std::nullopt;
    return device_->clock().timeOf(sample, device_->format().sampleRate);
}

} // namespace tonikey::audio
