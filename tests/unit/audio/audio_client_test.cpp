// AudioClient and TextPlayer against a real SDL device: the `disk` driver writes the samples the
// speakers would get into a file. It runs faster than real time, so everything is judged by
// sample counts and message order, never by the wall clock.
#include "audio/audio_client.h"
#include "audio/text_player.h"
#include "support/alloc_trap.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace tonikey::audio {
namespace {

using Type = OutMessage::Type;
using Kind = KeyerEvent::Kind;

constexpr int waitMs = 20000; // only guards against a hang

// Runs the event loop while it waits, so results handed back to this thread can be delivered. A
// future that ended with an exception also counts as finished; false means the time ran out.
template <typename T> bool waitFinished(const QFuture<T> &future) {
    return QTest::qWaitFor([&] { return future.isFinished(); }, waitMs);
}

// waitForFinished rethrows the exception stored in the future. It blocks without running the event
// loop, so pass only a future that is already finished or that fails without needing this thread.
bool failedWithUnavailable(QFuture<void> future) {
    try {
        future.waitForFinished();
    } catch (const AudioUnavailable &) {
        return true;
    }
    return false;
}

// Rounds to the nearest sample, because a product such as 0.06 * 48000 may land just below 2880
// and truncation would then lose a sample.
std::int64_t samplesOf(double seconds, int rate) {
    return std::llround(seconds * rate);
}

// Gives each test its own output file and a client that is not started yet, so a test can queue
// messages or subscribe before the device opens. The driver settings must be in the environment
// before start().
class DiskAudio : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("out.raw");
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", path.toLocal8Bit());
        // One millisecond per 128-frame block: a few times faster than real time.
        qputenv("SDL_DISKAUDIODELAY", "1");
        AudioDevice::Options options;
        // The trap applies to the thread that runs this hook, so an allocation made while
        // rendering is caught there and the test's own thread may still allocate.
        options.onAudioThread = [] { test::forbidAllocationsOnThisThread(true); };
        client = std::make_unique<AudioClient>(options, nullptr);
        // Subscribed before start, so `messages` holds everything in order of arrival from the
        // first message on.
        subscription = client->subscribe([this](const OutMessage &m) { messages.push_back(m); });
    }

    // Returns copies in arrival order, so an index counts messages of this type only.
    std::vector<OutMessage> of(Type type) const {
        std::vector<OutMessage> out;
        std::copy_if(messages.begin(), messages.end(), std::back_inserter(out),
                     [type](const OutMessage &m) { return m.type == type; });
        return out;
    }

    // Closes the device and returns channel 0 of what it wrote, checking that the channels
    // carry the same signal.
    std::vector<float> writtenSamples() {
        // Both values are kept in the fixture because the client is gone after the reset below.
        // Tests must take whatever else they need from the client before calling this.
        rate = client->sampleRate();
        frames = client->bufferFrames();
        client.reset();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const auto *data = reinterpret_cast<const float *>(bytes.constData());
        // A frame is two interleaved floats, 8 bytes; the division drops an incomplete frame at
        // the end.
        const std::size_t count = static_cast<std::size_t>(bytes.size()) / (2 * sizeof(float));
        std::vector<float> left(count);
        std::size_t mismatched = 0;
        for (std::size_t i = 0; i < count; ++i) {
            left[i] = data[2 * i];
            mismatched += data[2 * i] != data[2 * i + 1];
        }
        EXPECT_EQ(mismatched, 0u);
        return left;
    }

    // The file may begin with silent blocks written before the processor rendered its first;
    // the first non-zero sample is the first tone sample, whose position the `tone` message gave.
    static std::int64_t fileOffset(const std::vector<float> &samples, std::uint64_t firstTone) {
        const auto first =
            std::find_if(samples.begin(), samples.end(), [](float v) { return v != 0.0f; });
        // The result is the number of frames the file is ahead of the sample clock. If the first
        // sound is at index 1280 and the message said 1024, it is 256. A wholly silent file gives
        // its length minus `firstTone`.
        return (first - samples.begin()) - static_cast<std::int64_t>(firstTone);
    }

    // Covers `from` up to but not including `to`, cut to the file at both ends. An empty range
    // gives 0 and so looks like silence, which matters when a caller expects 0.
    static float peak(const std::vector<float> &s, std::int64_t from, std::int64_t to) {
        float p = 0;
        for (std::int64_t i = std::max<std::int64_t>(from, 0);
             i < to && i < static_cast<std::int64_t>(s.size()); ++i)
            p = std::max(p, std::abs(s[static_cast<std::size_t>(i)]));
        return p;
    }

    QTemporaryDir dir;
    QString path;
    std::unique_ptr<AudioClient> client;
    std::vector<OutMessage> messages;
    // Declared after `client` and `messages` so that it is destroyed before them; its callback
    // writes into `messages`.
    base::Subscription subscription;
    // `rate` and `frames` stay 0 until writtenSamples() fills them in.
    int rate = 0;
    int frames = 0;
};

TEST_F(DiskAudio, TheSoundPathIsKnownOnceRunning) {
    QSignalSpy changes(client.get(), &AudioClient::soundPathChanged);
    EXPECT_EQ(client->keyToSoundMs(), 0.0) << "nothing is known before start";
    ASSERT_TRUE(waitFinished(client->start()));
    ASSERT_TRUE(client->running());
    EXPECT_GE(changes.count(), 1);
    EXPECT_EQ(client->driver(), QStringLiteral("disk"));
    EXPECT_GT(client->sampleRate(), 0);
    EXPECT_EQ(client->keyLatencyFrames(), client->bufferFrames());
    EXPECT_GE(client->deviceBufferFrames(), client->bufferFrames());
    // One block of key latency plus the device's own buffer: with 128 and 256 frames at 48000 Hz
    // it would be 1000 * 384 / 48000 = 8 ms.
    EXPECT_DOUBLE_EQ(client->keyToSoundMs(),
                     1000.0 * (client->bufferFrames() + client->deviceBufferFrames()) /
                         client->sampleRate());
}

TEST_F(DiskAudio, PlayWritesTheScheduleSampleExactAndCompletesOnDone) {
    ASSERT_TRUE(waitFinished(client->start()));
    EXPECT_TRUE(client->running());
    EXPECT_EQ(client->driver(), "disk");
    ASSERT_GT(client->sampleRate(), 0);
    EXPECT_GT(client->bufferFrames(), 0);
    const int sr = client->sampleRate();

    std::vector<int> marks;
    // Each entry is tone on or off, a length in seconds and an optional mark. Entries without a
    // mark do not reach the callback, so only 0 and 2 arrive.
    QFuture<void> done =
        client->play({{true, 0.06, 0}, {false, 0.06}, {true, 0.18, 2}, {false, 0.18}},
                     [&](int index) { marks.push_back(index); });
    ASSERT_TRUE(waitFinished(done));
    EXPECT_EQ(marks, (std::vector<int>{0, 2}));
    EXPECT_EQ(client->pendingPlays(), 0u);

    const auto tones = of(Type::Tone);
    // Each entry, silent ones included, gives one tone message at its start. At 48000 Hz they are
    // at 0, 2880, 5760 and 14400 from the start, and done follows at 23040, after the closing
    // silence.
    ASSERT_EQ(tones.size(), 4u);
    const std::uint64_t start = tones[0].sample;
    const auto dot = static_cast<std::uint64_t>(samplesOf(0.06, sr));
    const auto dash = static_cast<std::uint64_t>(samplesOf(0.18, sr));
    EXPECT_EQ(tones[1].sample, start + dot);
    EXPECT_EQ(tones[2].sample, start + 2 * dot);
    EXPECT_EQ(tones[3].sample, start + 2 * dot + dash);
    const auto dones = of(Type::Done);
    ASSERT_EQ(dones.size(), 1u);
    EXPECT_EQ(dones[0].sample, start + 2 * dot + 2 * dash);
    // Played from a block boundary.
    EXPECT_EQ(start % static_cast<std::uint64_t>(client->bufferFrames()), 0u);
    // The clock mapping puts the end after the start by the schedule's length.
    const auto t0 = client->timeOfSample(start);
    // This sample lies past the schedule's 0.48 s, so the mapping must also hold beyond the last
    // sample played.
    const auto t1 = client->timeOfSample(start + static_cast<std::uint64_t>(sr));
    ASSERT_TRUE(t0 && t1);
    EXPECT_NEAR(std::chrono::duration<double>(*t1 - *t0).count(), 1.0, 1e-6);

    const auto samples = writtenSamples();
    // Index in the file of the first sound. Subtracting `start` again below leaves the leading
    // silence, which must be a whole number of blocks.
    const std::int64_t at = fileOffset(samples, start) + static_cast<std::int64_t>(start);
    ASSERT_GE(at - static_cast<std::int64_t>(start), 0);
    EXPECT_EQ((at - static_cast<std::int64_t>(start)) % frames, 0);
    const std::int64_t ramp = rate / 200; // 5 ms
    const auto d = static_cast<std::int64_t>(dot), D = static_cast<std::int64_t>(dash);
    // The first 5 ms are skipped because the tone is still rising there. After key-up the same 5
    // ms are left for the fade, and from then on the samples must be exactly 0.
    EXPECT_NEAR(peak(samples, at + ramp, at + d), 0.3f, 1e-3);
    EXPECT_EQ(peak(samples, at + d + ramp, at + 2 * d), 0.0f);
    EXPECT_NEAR(peak(samples, at + 2 * d + ramp, at + 2 * d + D), 0.3f, 1e-3);
    // The fade must still be audible after key-up: a tone cut off at once would pass the silence
    // checks but fail here.
    EXPECT_GT(peak(samples, at + 2 * d + D, at + 2 * d + D + ramp - 1), 0.0f);
    EXPECT_EQ(peak(samples, at + 2 * d + D + ramp, static_cast<std::int64_t>(samples.size())),
              0.0f);
}

TEST_F(DiskAudio, ConfigurationAndPaddlesBeforeStartWaitThenApplyInOrder) {
    KeyerConfig config;
    config.wpm = 30;
    config.volume = 0.25;
    client->post(InMessage::paddle('.', true));
    client->configure(config);
    client->post(InMessage::paddle('.', false));
    EXPECT_FALSE(client->running());
    // The press, the configuration and the release share one queue, so their order survives until
    // the device runs.
    EXPECT_EQ(client->backlog().size(), 3u);
    std::vector<KeyerEvent> keyed;
    const auto keyer = client->onKeyer([&](const KeyerEvent &e) { keyed.push_back(e); });

    ASSERT_TRUE(waitFinished(client->start()));
    EXPECT_TRUE(client->backlog().empty());
    // The word event is the last one of a keyed letter, so once it is here the counts below are
    // final.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return std::any_of(keyed.begin(), keyed.end(), [](const KeyerEvent &e) {
                return e.kind == KeyerEvent::Kind::Word;
            });
        },
        waitMs));
    const int sr = client->sampleRate();

    // One dot at the configured 30 wpm, not the default 20.
    const auto tones = of(Type::Tone);
    ASSERT_EQ(tones.size(), 2u);
    // A dot lasts 1.2 s / wpm: 0.04 s at 30 wpm, where 20 wpm would give 0.06 s. The configuration
    // counts although the press was queued before it.
    EXPECT_EQ(tones[1].sample - tones[0].sample, static_cast<std::uint64_t>(samplesOf(0.04, sr)));
    ASSERT_EQ(keyed.size(), 3u);
    EXPECT_EQ(keyed[0].kind, KeyerEvent::Kind::Element);
    EXPECT_EQ(keyed[0].sample, tones[0].sample);
    EXPECT_EQ(keyed[1].kind, KeyerEvent::Kind::Char);
    // The tone message of an element arrives before the element's keyer event.
    const auto firstTone = std::find_if(messages.begin(), messages.end(),
                                        [](const OutMessage &m) { return m.type == Type::Tone; });
    const auto firstKeyer = std::find_if(messages.begin(), messages.end(),
                                         [](const OutMessage &m) { return m.type == Type::Keyer; });
    EXPECT_LT(firstTone - messages.begin(), firstKeyer - messages.begin());

    const auto start = tones[0].sample;
    const auto samples = writtenSamples();
    const std::int64_t at = fileOffset(samples, start) + static_cast<std::int64_t>(start);
    // Volume 0.25 peaks at 0.15, half of the 0.3 that an unconfigured client reaches in the
    // schedule test.
    EXPECT_NEAR(peak(samples, at, at + samplesOf(0.04, rate)), 0.15f, 1e-3);
}

TEST_F(DiskAudio, ReplacedAndStoppedPlaysCompleteAndAreFreed) {
    ASSERT_TRUE(waitFinished(client->start()));
    QFuture<void> first = client->play({{true, 5.0}});
    QFuture<void> second = client->play({{false, 0.01, 1}, {true, 5.0}});
    // Being replaced completes a play normally instead of failing it, so callers that wait on it
    // are released.
    ASSERT_TRUE(waitFinished(first));
    EXPECT_FALSE(second.isFinished());
    // The mark shows that the second play has begun on the device; a stop sent earlier could not
    // prove that a running play is ended.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !of(Type::Mark).empty(); }, waitMs));
    client->stop();
    ASSERT_TRUE(waitFinished(second));
    client->stop(); // nothing playing: ignored

    const auto dones = of(Type::Done);
    ASSERT_EQ(dones.size(), 2u);
    EXPECT_EQ(dones[0].id, 1u);
    EXPECT_EQ(dones[1].id, 2u);
    EXPECT_EQ(of(Type::Mark).at(0).id, 2u);
    // The replacing play started at the block after the replaced one's done.
    EXPECT_EQ(of(Type::Mark).at(0).sample % static_cast<std::uint64_t>(client->bufferFrames()), 0u);
    // Nothing may be left over: each play had its done message, and no message was lost in either
    // direction.
    EXPECT_EQ(client->pendingPlays(), 0u);
    EXPECT_EQ(client->droppedFromAudio(), 0u);
    EXPECT_EQ(client->incomingOverflows(), 0u);

    // Every play id is fresh.
    QFuture<void> third = client->play({});
    // An empty schedule still completes with a done message. Its id is 3, so the two stops used up
    // no id.
    ASSERT_TRUE(waitFinished(third));
    EXPECT_EQ(of(Type::Done).back().id, 3u);
}

// A listener whose owner goes away because of a message (a screen closing on a keyer event) is
// removed by an earlier listener in the middle of that message's dispatch: it must not be called
// with it any more.
TEST_F(DiskAudio, ListenerRemovedDuringADispatchIsNotCalledWithThatMessage) {
    ASSERT_TRUE(waitFinished(client->start()));
    auto owner = std::make_unique<int>(0);
    // Declared before the first listener, whose callback captures it by reference and resets it.
    base::Subscription removeLater;
    const auto first = client->subscribe([&](const OutMessage &m) {
        if (m.type == Type::Done && owner) {
            // The subscription goes first and the owner after it, both inside the dispatch of the
            // done message that the second listener would receive next.
            removeLater.reset();
            owner.reset();
        }
    });
    removeLater = client->subscribe([&](const OutMessage &m) {
        if (m.type == Type::Done) {
            EXPECT_TRUE(owner) << "called after its removal";
        }
    });
    ASSERT_TRUE(waitFinished(client->play({})));
    // Shows that the first listener really ran; without this the test would also pass if no done
    // message had been dispatched.
    EXPECT_FALSE(owner);
}

TEST_F(DiskAudio, TextPlayerFollowsMarksAndReadsSpeedsAtEachPlay) {
    // Captured by reference, so a change made between two plays is seen by the next one.
    ListeningSpeeds speeds{30, 30};
    int reads = 0;
    TextPlayer player(*client, [&] {
        ++reads;
        return speeds;
    });
    std::vector<int> seenMarks;
    QObject::connect(&player, &TextPlayer::markChanged,
                     [&] { seenMarks.push_back(player.mark()); });
    QSignalSpy finished(&player, &TextPlayer::finished);

    player.play("E E");
    EXPECT_TRUE(player.playing());
    ASSERT_TRUE(finished.wait(waitMs));
    EXPECT_FALSE(player.playing());
    EXPECT_EQ(player.mark(), -1);
    // Marks are positions in the text: the letters are at 0 and 2, the space at 1 has none, and -1
    // means that nothing is being played.
    EXPECT_EQ(seenMarks, (std::vector<int>{0, 2, -1}));
    EXPECT_EQ(reads, 1);
    const int sr = client->sampleRate();
    auto firstToneLength = [&] {
        const auto tones = of(Type::Tone);
        // "E E" is two dots and so four tone messages, which makes the last four those of the
        // latest play. Their first two are the start and end of its first dot.
        return tones.at(tones.size() - 4 + 1).sample - tones.at(tones.size() - 4).sample;
    };
    EXPECT_EQ(firstToneLength(), static_cast<std::uint64_t>(samplesOf(0.04, sr)));

    speeds = {12, 12};
    player.play("E E");
    ASSERT_TRUE(finished.wait(waitMs));
    EXPECT_EQ(reads, 2);
    // 1.2 s / 12 wpm = 0.1 s.
    EXPECT_EQ(firstToneLength(), static_cast<std::uint64_t>(samplesOf(0.1, sr)));

    // An explicit speed is both speeds and leaves the settings unread.
    player.play("E E", 20);
    ASSERT_TRUE(finished.wait(waitMs));
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(firstToneLength(), static_cast<std::uint64_t>(samplesOf(0.06, sr)));
}

TEST_F(DiskAudio, TextPlayerStaysPlayingWhenItsOwnNewPlayReplacesTheOld) {
    TextPlayer player(*client, [] { return ListeningSpeeds{20, 20}; });
    QSignalSpy finished(&player, &TextPlayer::finished);
    QSignalSpy playingChanged(&player, &TextPlayer::playingChanged);
    player.play("TTTTTTTTTT");
    player.play("E");
    ASSERT_TRUE(finished.wait(waitMs));
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(playingChanged.count(), 2); // true once, false once
    // Both plays were completed by the device, yet the player reported only the second: the done
    // of the replaced play must not end the new one.
    EXPECT_EQ(of(Type::Done).size(), 2u);
}

TEST_F(DiskAudio, ClosingAPlayingTextPlayerStopsItsPlayback) {
    auto player = std::make_unique<TextPlayer>(*client, [] { return ListeningSpeeds{}; });
    player->play("PARIS PARIS PARIS");
    // Waits until the text is really sounding, so that closing the player has something to stop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !of(Type::Mark).empty(); }, waitMs));
    player.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return client->pendingPlays() == 0; }, waitMs));
    const auto dones = of(Type::Done);
    ASSERT_EQ(dones.size(), 1u);
    // Stopped long before the text's end (some seconds at 18 wpm).
    EXPECT_LT(dones[0].sample - of(Type::Mark).front().sample,
              static_cast<std::uint64_t>(client->sampleRate()));

    // A player that is not playing leaves others' playback alone when it closes.
    QFuture<void> other = client->play({{true, 60.0}});
    {
        TextPlayer idle(*client, [] { return ListeningSpeeds{}; });
    }
    // Gives an unwanted stop time to take effect. The 60 s tone cannot end by itself in these 50
    // ms, as the device runs only a few times faster than real time.
    QTest::qWait(50);
    EXPECT_FALSE(other.isFinished());
    client->stop();
    EXPECT_TRUE(waitFinished(other));
}

// Mode S end to end through the real device: the key's edges come back from the audio thread and
// the client turns them into the keyer's events for every listener. Each key is let go by the
// rendered sample position, never by the wall clock.
TEST_F(DiskAudio, StraightKeyEdgesBecomeKeyerEventsClosedByTheRenderedPosition) {
    KeyerConfig config;
    config.mode = 'S';
    config.wpm = 10; // a unit of 120 ms
    client->configure(config);
    ASSERT_TRUE(waitFinished(client->start()));
    // Samples in one unit, 5760 at 48000 Hz.
    const double unit = 0.12 * client->sampleRate();

    auto keyed = [&](Kind kind) {
        return std::count_if(messages.begin(), messages.end(), [kind](const OutMessage &m) {
            return m.type == Type::Keyer && m.event.kind == kind;
        });
    };
    // Holds the key for `units` of rendered audio after its KeyDown came back.
    auto hold = [&](double units) {
        const auto downs = keyed(Kind::KeyDown);
        client->paddle('.', true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return keyed(Kind::KeyDown) > downs; }, waitMs));
        const std::uint64_t from = of(Type::Keyer).back().sample;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // While no position is known it counts as 0, so the wait simply goes on.
                return client->renderedPosition().value_or(0) >= from + std::uint64_t(units * unit);
            },
            waitMs));
        client->paddle('.', false);
        // Each hold ends with a key-up, so before a press there are as many ups as downs and
        // `downs` serves as the old count for both.
        ASSERT_TRUE(QTest::qWaitFor([&] { return keyed(Kind::KeyUp) > downs; }, waitMs));
    };
    // N: a dash, a one-unit space, a dot.
    hold(3);
    const std::uint64_t upAt = of(Type::Keyer).back().sample;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return client->renderedPosition().value_or(0) >= upAt + std::uint64_t(unit); },
        waitMs));
    // Let go as soon as the key-down has come back, which is short enough to count as a dot.
    hold(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return keyed(Kind::Word) == 1; }, waitMs));

    std::vector<KeyerEvent> events;
    for (const OutMessage &m : of(Type::Keyer))
        events.push_back(m.event);
    // An element is known only at its key-up, so it follows that event. The character and then the
    // word are closed by the silence after the last key-up.
    const std::vector<Kind> kinds{Kind::KeyDown, Kind::KeyUp,   Kind::Element, Kind::KeyDown,
                                  Kind::KeyUp,   Kind::Element, Kind::Char,    Kind::Word};
    ASSERT_EQ(events.size(), kinds.size());
    for (std::size_t i = 0; i < events.size(); ++i)
        EXPECT_EQ(events[i].kind, kinds[i]) << i;
    EXPECT_EQ(events[2].element, '-');
    EXPECT_EQ(events[2].sample, events[0].sample) << "an element is stamped at its key-down";
    EXPECT_EQ(events[5].element, '.');
    EXPECT_EQ(events[5].sample, events[3].sample);
    EXPECT_GT(events[6].sample, events[4].sample);
    EXPECT_GT(events[7].sample, events[6].sample);
    EXPECT_FALSE(client->straightKey().pollTimer().isActive()) << "idle once the word closed";
}

TEST(FailedAudio, StartStaysFailedPlaysFailAndMessagesWaitInTheBacklog) {
    // SDL has no driver of this name, so opening the device fails on every machine, with or
    // without sound hardware.
    qputenv("SDL_AUDIODRIVER", "nonexistent");
    AudioClient client(AudioDevice::Options{}, nullptr);
    client.configure(KeyerConfig{});
    client.paddle('.', true);

    // A play made while the device is still opening waits for it, and fails with it.
    QFuture<void> early = client.play({{true, 0.06}});
    QFuture<void> started = client.start();
    EXPECT_FALSE(client.running());
    ASSERT_TRUE(waitFinished(started)) << "the open is done off this thread and reported back";
    EXPECT_TRUE(failedWithUnavailable(started));
    EXPECT_TRUE(failedWithUnavailable(early));
    EXPECT_EQ(client.pendingPlays(), 0u);
    EXPECT_TRUE(client.startFailed());
    EXPECT_FALSE(client.startError().isEmpty());
    EXPECT_FALSE(client.running());
    // The failure is remembered: a later start or play returns a future that fails without the
    // event loop having to run.
    EXPECT_TRUE(failedWithUnavailable(client.start()));
    EXPECT_TRUE(failedWithUnavailable(client.play({{true, 0.06}})));

    client.paddle('.', false);
    client.resetKeyer();
    client.paddle('x', true); // not a paddle: ignored
    // Configuration, press, release and reset are kept in the order they were given. The plays are
    // not among them, as they have already failed.
    ASSERT_EQ(client.backlog().size(), 4u);
    EXPECT_EQ(client.backlog()[0].type, InMessage::Type::Config);
    EXPECT_EQ(client.backlog()[1].type, InMessage::Type::Paddle);
    EXPECT_TRUE(client.backlog()[1].down);
    EXPECT_FALSE(client.backlog()[2].down);
    EXPECT_EQ(client.backlog()[3].type, InMessage::Type::Reset);

    TextPlayer player(client, [] { return ListeningSpeeds{}; });
    QSignalSpy finished(&player, &TextPlayer::finished);
    player.play("E");
    // play() may emit the signal before it returns when the device has failed; waiting for it then
    // would run into the time limit.
    if (finished.count() == 0) {
        ASSERT_TRUE(finished.wait(waitMs));
    }
    EXPECT_FALSE(player.playing());
    EXPECT_EQ(player.mark(), -1);
}

TEST(DriverChoice, PrefersNativePipewireThenPulseThenAlsaAndHonoursTheUser) {
    using List = std::vector<std::string>;
    EXPECT_EQ(preferredDrivers(false, true), (List{"pipewire", "pulseaudio", "alsa", ""}));
    // The second flag only decides whether pipewire heads the list; the order of the rest stays
    // the same.
    EXPECT_EQ(preferredDrivers(false, false), (List{"pulseaudio", "alsa", ""}));
    // The first flag leaves just the final entry, even with the second one set.
    EXPECT_EQ(preferredDrivers(true, true), (List{""}));
}

TEST(DriverChoice, RecognisesARunningPipewireServerByItsSocket) {
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    // Without this variable the default name pipewire-0 in the runtime folder is looked for, so a
    // value from the caller's session must not leak in.
    qunsetenv("PIPEWIRE_REMOTE");
    EXPECT_FALSE(pipewireServerRunning());
    QFile plainFile(runtime.filePath("pipewire-0"));
    ASSERT_TRUE(plainFile.open(QIODevice::WriteOnly));
    plainFile.close();
    EXPECT_FALSE(pipewireServerRunning()) << "a file that is not a socket";

    const QByteArray socketPath = runtime.filePath("custom-remote").toLocal8Bit();
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copies the path without its terminator; the zeroed address supplies it, provided the path is
    // shorter than sun_path.
    std::memcpy(address.sun_path, socketPath.constData(),
                static_cast<std::size_t>(socketPath.size()));
    // bind() alone creates the socket file. Nothing listens on it, so the check below has to
    // succeed without a connection being accepted.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    qputenv("PIPEWIRE_REMOTE", "custom-remote");
    EXPECT_TRUE(pipewireServerRunning());
    ::close(fd);
    qunsetenv("PIPEWIRE_REMOTE");
}

} // namespace
} // namespace tonikey::audio

// The tests need an application object for the event loop that delivers signals and futures, so it
// is created before any test runs and outlives them all.
int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
