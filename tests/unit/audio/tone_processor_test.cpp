/*
 * Plays schedules and keys paddles on a ToneProcessor, then checks both of its outputs: the
 * rendered samples and the messages that reach a recording sink, stamped with absolute sample
 * positions. Most tests go through Rig, which owns the sink, the processor and the schedules and
 * alternates handle() with render(), so a message takes effect at the number of samples rendered
 * so far. Expected positions are worked out by hand as seconds times rate, mostly at 48 kHz, and
 * silence is compared with exactly 0. Parameterised suites cover segment lengths, replaced plays
 * and volumes.
 */
#include "audio/engine/tone_processor.h"
#include "support/alloc_trap.h"
#include "support/recording_sink.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace tonikey::audio {
namespace {

using Type = OutMessage::Type;

using test::RecordingSink;

// Drives the processor as the device does: messages between blocks, blocks of 128 stereo
// frames rendered with allocations trapped. Channel 0 of everything rendered is kept.
class Rig {
public:
    explicit Rig(double rate = 48000) : processor(rate, sink) {
        samples.reserve(2'000'000);
        // Interleaved left and right, two floats per frame, so a block of 128 frames needs 256
        // floats.
        block.resize(blockFrames * 2);
    }

    // Splits the request into full blocks and a shorter last one: render(1000) makes seven blocks
    // of 128 and one of 104. The next render() starts a fresh block, so a test chooses where a
    // message falls by how many frames it renders before it.
    void render(std::size_t frames) {
        while (frames > 0) {
            const std::size_t n = std::min(frames, blockFrames);
            {
                // Closed before the copying loop, because push_back and a failing assertion may
                // allocate and would trip the trap.
                test::NoAllocationScope trap;
                processor.process(block.data(), n, 2);
            }
            for (std::size_t i = 0; i < n; ++i) {
                // An ASSERT in a helper returns from the helper only: on a mismatch the test
                // carries on with fewer samples than it asked for.
                ASSERT_EQ(block[2 * i], block[2 * i + 1]) << "channels differ";
                samples.push_back(block[2 * i]);
            }
            frames -= n;
        }
    }

    // The trap covers whatever the processor does while handling, including a `done` it sends to
    // the sink from here.
    void handle(const InMessage &message) {
        test::NoAllocationScope trap;
        processor.handle(message);
    }

    // Messages carry a plain pointer to the schedule, so the Rig keeps ownership until it is
    // destroyed, even after a later play has replaced it. Holding each one by unique_ptr keeps its
    // address fixed while the vector grows.
    const Schedule *schedule(std::uint64_t id, std::vector<ScheduleSegment> segments,
                             double unitSeconds = 0) {
        schedules.push_back(
            std::make_unique<Schedule>(Schedule{id, std::move(segments), unitSeconds}));
        return schedules.back().get();
    }
    void play(std::uint64_t id, std::vector<ScheduleSegment> segments, double unitSeconds = 0) {
        // The schedule is built as an argument, before handle() opens its trap, so its allocations
        // are not caught.
        handle(InMessage::play(schedule(id, std::move(segments), unitSeconds)));
    }
    // Starts from a default KeyerConfig on every call. A second configure() therefore puts back to
    // default whatever its own change does not set.
    void configure(auto change) {
        KeyerConfig config;
        change(config);
        handle(InMessage::configure(config));
    }

    // Largest absolute value in [from, to), cut off at what has been rendered. An empty or
    // unrendered range gives 0, so an expectation of silence proves something only if the range
    // was really rendered.
    float peak(std::size_t from, std::size_t to) const {
        float peak = 0;
        for (std::size_t i = from; i < to && i < samples.size(); ++i)
            peak = std::max(peak, std::abs(samples[i]));
        return peak;
    }

    static constexpr std::size_t blockFrames = 128;
    // Declared before the processor, whose constructor receives it: members are initialised in the
    // order of declaration.
    RecordingSink sink;
    ToneProcessor processor;
    std::vector<float> samples;
    std::vector<float> block;
    std::vector<std::unique_ptr<Schedule>> schedules;
};

// Without a mark argument the segment carries noMark and no Mark message is expected for it.
ScheduleSegment on(double seconds, int mark = ScheduleSegment::noMark) {
    return {true, seconds, mark};
}
ScheduleSegment off(double seconds, int mark = ScheduleSegment::noMark) {
    return {false, seconds, mark};
}

// EXPECT_DEATH runs its statement in a child process, so the abort there leaves this test running.
TEST(AllocTrap, AbortsOnAllocationInForbiddenScope) {
    EXPECT_DEATH(
        {
            test::NoAllocationScope trap;
            // A direct call: new-expressions may be optimised away.
            ::operator delete(::operator new(16));
        },
        "operator new on a thread where allocations are forbidden");
    // The flag must still be set after the inner scope ends. A destructor that simply cleared it
    // would leave the rest of an outer scope unchecked.
    test::NoAllocationScope trap;
    // Leaving a scope restores what was there before.
    { test::NoAllocationScope inner; }
    EXPECT_TRUE(test::allocationsForbiddenOnThisThread());
}

// One length to convert: `samples` is rate times seconds rounded to the nearest whole number, for
// instance 44100 * 0.06 = 2646.
struct SegmentCase {
    double rate;
    double seconds;
    std::int64_t samples;
};

class SegmentLength : public testing::TestWithParam<SegmentCase> {};

// A dot at 20 wpm is the reference length; the schedule must sound for exactly its rounded
// length and report `done` on the sample right after.
TEST_P(SegmentLength, ToneLastsTheRoundedNumberOfSamples) {
    const auto [rate, seconds, samples] = GetParam();
    EXPECT_EQ(ToneProcessor::segmentSamples(seconds, rate), samples);

    Rig rig(rate);
    rig.play(7, {on(seconds)});
    // Renders well past the end, so that a late or repeated message would be recorded too.
    rig.render(static_cast<std::size_t>(samples) + 1000);
    const auto tones = rig.sink.of(Type::Tone);
    // A segment that rounds to nothing never switches the tone, yet its schedule still reports
    // `done`, at sample 0.
    if (samples == 0) {
        EXPECT_TRUE(tones.empty());
    } else {
        ASSERT_EQ(tones.size(), 2u);
        EXPECT_EQ(tones[0].sample, 0u);
        EXPECT_TRUE(tones[0].on);
        // The off edge is stamped with the first sample that no longer belongs to the tone: 2646
        // samples are numbers 0 to 2645, and the edge is at 2646.
        EXPECT_EQ(tones[1].sample, static_cast<std::uint64_t>(samples));
        EXPECT_FALSE(tones[1].on);
    }
    const auto done = rig.sink.of(Type::Done);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].id, 7u);
    EXPECT_EQ(done[0].sample, static_cast<std::uint64_t>(samples));
    EXPECT_FALSE(rig.processor.playing());
}

// The last two rows sit on either side of the rounding limit: 44100 * 0.0000113 is about 0.498 and
// gives 0, while 44100 * 0.0000114 is about 0.503 and gives 1.
INSTANTIATE_TEST_SUITE_P(Rates, SegmentLength,
                         testing::Values(SegmentCase{44100, 0.06, 2646},
                                         SegmentCase{48000, 0.06, 2880},
                                         SegmentCase{48000, 0.18, 8640},
                                         SegmentCase{44100, 0.0000113, 0}, // just under half
                                         SegmentCase{44100, 0.0000114, 1}));

// Negative and NaN lengths count as 0, and an infinite one is cut to 86400 seconds. At 48 kHz that
// is 4,147,200,000 samples, more than a 32-bit int holds, hence the LL in the expected value.
TEST(SegmentSamples, BadLengthsGiveNoSoundInsteadOfOverflow) {
    EXPECT_EQ(ToneProcessor::segmentSamples(-1, 48000), 0);
    EXPECT_EQ(ToneProcessor::segmentSamples(std::nan(""), 48000), 0);
    EXPECT_EQ(ToneProcessor::segmentSamples(HUGE_VAL, 48000), 86400LL * 48000);
}

// With no segments there is nothing to wait for, but the handler itself stays quiet: `done` comes
// with the first sample rendered after the play. It is stamped 300, the position at which the play
// arrived, and is not sent again later.
TEST(ToneProcessor, EmptyScheduleIsDoneAfterOneSampleAndNeverSounds) {
    Rig rig;
    rig.render(300);
    rig.play(3, {});
    EXPECT_TRUE(rig.sink.messages.empty());
    rig.render(1);
    ASSERT_EQ(rig.sink.messages.size(), 1u);
    EXPECT_EQ(rig.sink.messages[0].type, Type::Done);
    EXPECT_EQ(rig.sink.messages[0].id, 3u);
    EXPECT_EQ(rig.sink.messages[0].sample, 300u);
    // `done` hands back the very pointer that was given to play(), so the sender can tell which
    // schedule is finished with.
    EXPECT_EQ(rig.sink.messages[0].schedule, rig.schedules[0].get());
    rig.render(500);
    EXPECT_EQ(rig.sink.messages.size(), 1u);
    EXPECT_EQ(rig.peak(0, rig.samples.size()), 0.0f);
}

// 0.000001 s at 48 kHz is 0.048 samples, which rounds to 0. The first two segments are passed over
// on the spot, so three marks share sample 0, and the skipped tone leaves no pair of Tone messages
// behind.
TEST(ToneProcessor, MarksOfSegmentsShorterThanHalfASampleAreStillSent) {
    Rig rig;
    rig.play(1, {on(0.000001, 0), off(0.000001, 1), on(0.01, 2), off(0.01)});
    rig.render(2000);
    const auto marks = rig.sink.of(Type::Mark);
    ASSERT_EQ(marks.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(marks[i].index, i);
        EXPECT_EQ(marks[i].id, 1u);
        EXPECT_EQ(marks[i].sample, 0u) << "skipped segments take no time";
    }
    const auto tones = rig.sink.of(Type::Tone);
    ASSERT_EQ(tones.size(), 2u);
    // Only on(0.01) takes time before this edge: 480 samples. The silent segment after it lasts
    // another 480, which puts `done` at 960.
    EXPECT_EQ(tones[1].sample, 480u);
    EXPECT_EQ(rig.sink.of(Type::Done).at(0).sample, 960u);
}

// The old tone is cut in the middle of its second. What counts is the split between the handler,
// which ends the old schedule, and the next block, which starts the new one at the same position,
// 1000.
TEST(ToneProcessor, PlayReplacesTheCurrentScheduleAtOnce) {
    Rig rig;
    rig.play(1, {on(1.0, 0)});
    rig.render(1000);
    // Drops the first play's opening mark and tone, so the indices below count from the
    // replacement on.
    rig.sink.messages.clear();

    rig.play(2, {off(0.01, 5), on(0.01, 6)});
    // The old schedule's `done` leaves from the handler, before the next block.
    ASSERT_EQ(rig.sink.messages.size(), 1u);
    EXPECT_EQ(rig.sink.messages[0].type, Type::Done);
    EXPECT_EQ(rig.sink.messages[0].id, 1u);
    EXPECT_EQ(rig.sink.messages[0].sample, 1000u);

    // Shorter than the 480 samples of leading silence, so mark 6 and the second tone are not due
    // yet.
    rig.render(128);
    const auto marks = rig.sink.of(Type::Mark);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].id, 2u);
    EXPECT_EQ(marks[0].index, 5);
    EXPECT_EQ(marks[0].sample, 1000u);
    // The new schedule begins with its own first (silent) segment.
    const auto tones = rig.sink.of(Type::Tone);
    ASSERT_EQ(tones.size(), 1u);
    EXPECT_FALSE(tones[0].on);
    EXPECT_EQ(tones[0].sample, 1000u);
}

// A play that replaces a sounding or just-ended tone keeps one unit of silence after it, so the
// cut-off element and the new one are heard apart. 20 wpm at 48 kHz: a unit is 2880 samples.
struct ReplaceCase {
    const char *name;
    std::vector<ScheduleSegment> first;
    // Frames rendered before the second play arrives, hence its absolute position.
    std::size_t replaceAt;
    // Sends a stop just before the second play, at the same position.
    bool stopFirst;
    std::vector<ScheduleSegment> second;
    // Seconds, with 0 meaning that the play names no unit of its own.
    double secondUnit;
    std::uint64_t expectedToneOff; // where the first tone ends
    std::uint64_t expectedToneOn;  // where the second begins
};

// 0.06 s * 48000 gives the 2880 samples below. The ramp of 240 samples is 5 ms at the same rate,
// so all three constants hold only for a Rig at its default 48 kHz.
constexpr double unit = 0.06;
constexpr std::uint64_t unitSamples = 2880;
constexpr std::uint64_t rampSamples = 240;

class ReplacedPlay : public testing::TestWithParam<ReplaceCase> {};

// Runs one replacement and looks at it twice, first in the Tone messages and then in the samples,
// because correct edges alone would not show a fade that runs on into the gap.
TEST_P(ReplacedPlay, LeavesAUnitOfSilenceAfterTheOldTone) {
    const ReplaceCase &c = GetParam();
    Rig rig;
    rig.play(1, c.first, unit);
    rig.render(c.replaceAt);
    if (c.stopFirst)
        rig.handle(InMessage::stop());
    rig.play(2, c.second, c.secondUnit);
    // Ends four units after the second tone's expected start, whatever the position of the
    // replacement. For a dash cut at 4320 that is 7200 + 11520 - 4320 = 14400 more frames.
    rig.render(c.expectedToneOn + 4 * unitSamples - c.replaceAt);

    const auto tones = rig.sink.of(Type::Tone);
    // Off edge, on edge and the first on edge are enough here; the end of the second tone is not
    // examined.
    ASSERT_GE(tones.size(), 3u);
    EXPECT_TRUE(tones[0].on);
    EXPECT_EQ(tones[0].sample, 0u);
    EXPECT_FALSE(tones[1].on);
    EXPECT_EQ(tones[1].sample, c.expectedToneOff);
    EXPECT_TRUE(tones[2].on);
    EXPECT_EQ(tones[2].sample, c.expectedToneOn);

    // In the samples: the old tone sounds up to its end, fades, then silence until the new one.
    EXPECT_GT(rig.peak(c.expectedToneOff - 100, c.expectedToneOff), 0.1f);
    // The fade may use the first 240 samples after the off edge; from there to the new tone each
    // sample must be exactly 0.
    EXPECT_EQ(rig.peak(c.expectedToneOff + rampSamples, c.expectedToneOn), 0.0f);
    EXPECT_GT(rig.peak(c.expectedToneOn, c.expectedToneOn + rampSamples), 0.0f);
}

// The wait is one unit less the silence that has already passed. A dot ending at 2880 and replaced
// at 4320 has had 1440 samples of gap, so 1440 more are waited and the new tone starts at 5760;
// replaced at 8640 it has had 5760 and starts at once. Leading silence is not added on top: 1440
// of its own plus 1440 waited puts the tone at 1000 + 2880. With unit 0, the shorter of two and
// four units stands in, giving 1000 + 5760. A stop in between must not make the processor forget
// the cut-off tone.
INSTANTIATE_TEST_SUITE_P(ToneProcessor, ReplacedPlay,
                         testing::Values(
                             // The dash of a T cut off by an E.
                             ReplaceCase{"WhileSounding",
                                         {on(3 * unit), off(3 * unit)},
                                         4320,
                                         false,
                                         {on(unit), off(3 * unit)},
                                         unit,
                                         4320,
                                         4320 + unitSamples},
                             ReplaceCase{"AfterStopWhileSounding",
                                         {on(3 * unit), off(3 * unit)},
                                         4320,
                                         true,
                                         {on(unit), off(3 * unit)},
                                         unit,
                                         4320,
                                         4320 + unitSamples},
                             // Half a unit into the old gap: the rest of the unit is waited.
                             ReplaceCase{"EarlyInTheGap",
                                         {on(unit), off(3 * unit)},
                                         4320,
                                         false,
                                         {on(unit), off(3 * unit)},
                                         unit,
                                         unitSamples,
                                         2 * unitSamples},
                             ReplaceCase{"AfterAWholeUnitOfGap",
                                         {on(unit), off(3 * unit)},
                                         3 * unitSamples,
                                         false,
                                         {on(unit), off(3 * unit)},
                                         unit,
                                         unitSamples,
                                         3 * unitSamples},
                             // The new play's own leading silence counts towards the unit.
                             ReplaceCase{"WithLeadingSilence",
                                         {on(3 * unit)},
                                         1000,
                                         false,
                                         {off(unit / 2), on(unit)},
                                         unit,
                                         1000,
                                         1000 + unitSamples},
                             // No unit given: the new schedule's shortest segment stands in.
                             ReplaceCase{"ShortestSegmentAsUnit",
                                         {on(3 * unit)},
                                         1000,
                                         false,
                                         {on(2 * unit), off(4 * unit)},
                                         0,
                                         1000,
                                         1000 + 2 * unitSamples}),
                         [](const testing::TestParamInfo<ReplaceCase> &param) {
                             // The name becomes part of the test's name, so GoogleTest needs it to
                             // be unique and free of spaces.
                             return std::string(param.param.name);
                         });

// The plays arrive at 0, 1440, 2880 and 4320. The first is cut at 1440, so nothing may sound
// before 4320; the second and third are replaced while still waiting. The fourth comes just as the
// unit is over, which leaves two tones, 0 to 1440 and 4320 to 7200.
TEST(ToneProcessor, QuickReplacementsNeverRunTogether) {
    // Four plays half a unit apart, as typing "T E " quickly does.
    Rig rig;
    for (std::uint64_t id = 1; id <= 4; ++id) {
        rig.play(id, {on(id % 2 ? 3 * unit : unit), off(3 * unit)}, unit);
        rig.render(unitSamples / 2);
    }
    rig.render(8 * unitSamples);

    const auto tones = rig.sink.of(Type::Tone);
    // An even count means the tone is off at the end, which the pairwise loop relies on.
    ASSERT_EQ(tones.size() % 2, 0u);
    ASSERT_GE(tones.size(), 4u) << "the last play is heard on its own";
    for (std::size_t i = 0; i + 1 < tones.size(); i += 2) {
        EXPECT_TRUE(tones[i].on);
        EXPECT_FALSE(tones[i + 1].on);
        // The first tone has no predecessor; from the second on, the gap runs from the previous
        // off edge to this on edge.
        if (i >= 2) {
            EXPECT_GE(tones[i].sample - tones[i - 1].sample, unitSamples) << "tone " << i / 2;
        }
    }
    // The last play (a dot) sounds whole.
    EXPECT_EQ(tones.back().sample - tones[tones.size() - 2].sample, unitSamples);
    // Each play is answered once, whether it was replaced before it could sound or ran to its end.
    EXPECT_EQ(rig.sink.of(Type::Done).size(), 4u);
}

// Stop has two effects at different moments: `done` leaves from the handler, while the off edge
// and the fade appear only with the next rendered block. Both carry position 4800.
TEST(ToneProcessor, StopEndsTheScheduleAndFadesOutOverFiveMilliseconds) {
    Rig rig;
    rig.play(9, {on(1.0)});
    rig.render(4800);
    // After 4800 samples the 240-sample rise is long over, so the fade measured below starts from
    // full gain.
    ASSERT_DOUBLE_EQ(rig.processor.gain(), 1.0);
    rig.handle(InMessage::stop());
    ASSERT_EQ(rig.sink.of(Type::Done).size(), 1u);
    EXPECT_EQ(rig.sink.of(Type::Done)[0].id, 9u);
    EXPECT_EQ(rig.sink.of(Type::Done)[0].sample, 4800u);

    rig.render(1000);
    const auto tones = rig.sink.of(Type::Tone);
    ASSERT_EQ(tones.size(), 2u);
    EXPECT_EQ(tones[1].sample, 4800u);
    EXPECT_FALSE(tones[1].on);
    // 240 samples at 48 kHz: still sounding just before, silent from then on.
    EXPECT_GT(rig.peak(4800 + 200, 4800 + 239), 0.0f);
    // The fade covers samples 4800 to 5039, and the last of them is already at zero, hence 239 and
    // not 240.
    EXPECT_EQ(rig.peak(4800 + 239, 5800), 0.0f);
    EXPECT_DOUBLE_EQ(rig.processor.gain(), 0.0);

    rig.handle(InMessage::stop());
    EXPECT_EQ(rig.sink.of(Type::Done).size(), 1u) << "stop with nothing playing is ignored";
}

// The tone is on while the schedule or the keyer wants it, and a Tone message marks only changes
// of that combined state. The schedule's first tone ends at 960 inside the keyer's dot, so no edge
// is reported there.
TEST(ToneProcessor, KeyingDuringAScheduleReportsOnlyTheCombinedTone) {
    Rig rig;
    // Keyer at 20 wpm and 48 kHz: a dot is 2880 samples from the first sample.
    rig.play(1, {on(0.02), off(0.1), on(0.02)});
    // Press and release both arrive before a single sample is rendered. The keyer must still
    // remember the press and send a whole dot.
    rig.handle(InMessage::paddle('.', true));
    rig.handle(InMessage::paddle('.', false));
    rig.render(12000);

    const auto tones = rig.sink.of(Type::Tone);
    ASSERT_EQ(tones.size(), 4u);
    EXPECT_EQ(tones[0].sample, 0u);    // both want it
    EXPECT_EQ(tones[1].sample, 2880u); // the keyer's dot outlasts the schedule's 960
    // The second scheduled tone starts after 960 samples of tone and 4800 of silence, and ends 960
    // later, at 6720.
    EXPECT_EQ(tones[2].sample, 960u + 4800u);
    EXPECT_EQ(tones[3].sample, 960u + 4800u + 960u);
    for (std::size_t i = 0; i < tones.size(); ++i)
        EXPECT_EQ(tones[i].on, i % 2 == 0);
    // 0.3 is the peak of a lone tone at the default volume of 0.5.
    EXPECT_NEAR(rig.peak(1000, 2880), 0.3f, 1e-4) << "one tone, not a mix of two";

    const auto keyer = rig.sink.of(Type::Keyer);
    ASSERT_FALSE(keyer.empty());
    EXPECT_EQ(keyer[0].event.kind, KeyerEvent::Kind::Element);
    EXPECT_EQ(keyer[0].sample, 0u);
}

// At 15 wpm and 48 kHz a dot is 3840 samples, 30 blocks: a straight-key mark of the same
// length, keyed at the same block, must render the very same samples.
TEST(ToneProcessor, StraightKeySoundsExactlyWhileHeldWithTheKeyersEnvelope) {
    // Presses at block 10, releases at releaseBlock and always renders 60 blocks in total, so two
    // results have the same length and can be compared whole. releaseBlock must lie between 10 and
    // 60, or the unsigned subtractions wrap around.
    auto keyed = [](char mode, std::size_t releaseBlock) {
        auto rig = std::make_unique<Rig>();
        rig->configure([mode](KeyerConfig &c) {
            c.wpm = 15;
            c.mode = mode;
        });
        rig->render(10 * Rig::blockFrames);
        rig->handle(InMessage::paddle('.', true));
        rig->render((releaseBlock - 10) * Rig::blockFrames);
        rig->handle(InMessage::paddle('.', false));
        rig->render((60 - releaseBlock) * Rig::blockFrames);
        return rig;
    };
    // The iambic paddle is let go after one block and the keyer finishes the dot alone; the
    // straight key is held for blocks 10 to 39, the same 30 blocks.
    const auto iambic = keyed('A', 11);
    const auto straight = keyed('S', 40);
    // Compared bit for bit, so the envelope and the oscillator's phase must not depend on the
    // mode.
    EXPECT_EQ(straight->samples, iambic->samples);

    const auto tones = straight->sink.of(Type::Tone);
    ASSERT_EQ(tones.size(), 2u);
    EXPECT_EQ(tones[0].sample, 1280u);
    EXPECT_EQ(tones[1].sample, 1280u + 3840u);
    const auto edges = straight->sink.of(Type::Keyer);
    // A straight key yields just its two edges and no Element event: down at 10 * 128 = 1280 and
    // up at 40 * 128 = 5120.
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_EQ(edges[0].event.kind, KeyerEvent::Kind::KeyDown);
    EXPECT_EQ(edges[0].sample, 1280u);
    EXPECT_EQ(edges[1].event.kind, KeyerEvent::Kind::KeyUp);
    EXPECT_EQ(edges[1].sample, 1280u + 3840u);
}

// Both scheduled segments are silent, so the one Tone message comes from the keyer's dash, which
// outlasts the block. On sample 0 the mark goes ahead of the tone.
TEST(ToneProcessor, BlockSendsToneMarkDoneInSampleOrderThenKeyerEvents) {
    Rig rig;
    rig.handle(InMessage::paddle('-', true));
    // Dividing by the rate gives segments of exactly 10 and 20 samples, which puts the second mark
    // at 10 and `done` at 30.
    rig.play(4, {off(10 / 48000.0, 7), off(20 / 48000.0, 8)});
    rig.render(128);

    const auto &m = rig.sink.messages;
    ASSERT_EQ(m.size(), 5u);
    EXPECT_EQ(m[0].type, Type::Mark);
    EXPECT_EQ(m[0].index, 7);
    EXPECT_EQ(m[0].sample, 0u);
    EXPECT_EQ(m[1].type, Type::Tone);
    EXPECT_EQ(m[1].sample, 0u);
    EXPECT_EQ(m[2].type, Type::Mark);
    EXPECT_EQ(m[2].sample, 10u);
    EXPECT_EQ(m[3].type, Type::Done);
    EXPECT_EQ(m[3].sample, 30u);
    // Produced on sample 0, yet sent after everything else of the block.
    EXPECT_EQ(m[4].type, Type::Keyer);
    EXPECT_EQ(m[4].event.element, '-');
    EXPECT_EQ(m[4].sample, 0u);
}

TEST(ToneProcessor, SamplePositionsCountAcrossBlocksOfAnySize) {
    Rig rig;
    rig.render(1000);
    rig.play(1, {on(0.001)});
    std::vector<float> odd(37 * 2);
    // Calls the processor directly, so these blocks are not added to rig.samples. The 48-sample
    // tone begins at 1000 and ends at 1048, inside the second block of 37, which spans 1037 to
    // 1073.
    rig.processor.process(odd.data(), 37, 2);
    rig.processor.process(odd.data(), 37, 2);
    const auto tones = rig.sink.of(Type::Tone);
    ASSERT_EQ(tones.size(), 2u);
    EXPECT_EQ(tones[0].sample, 1000u);
    EXPECT_EQ(tones[1].sample, 1048u);
    EXPECT_EQ(rig.processor.position(), 1074u);
}

// The peak is 0.6 times the volume after it has been limited to 0..1, so 2.0 sounds like 1.0 and
// -1.0 is silent. NaN falls back to 0.5, the default.
struct PeakCase {
    double volume;
    float peak;
};

class Loudness : public testing::TestWithParam<PeakCase> {};

TEST_P(Loudness, PeakFollowsVolume) {
    Rig rig;
    rig.configure([&](KeyerConfig &c) { c.volume = GetParam().volume; });
    rig.play(1, {on(0.5)});
    rig.render(24000);
    // Starts after the rise, where full gain holds. The next check takes in the rise as well and
    // allows no overshoot beyond rounding.
    EXPECT_NEAR(rig.peak(480, 24000), GetParam().peak, 1e-4);
    EXPECT_LE(rig.peak(0, 24000), GetParam().peak + 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Volumes, Loudness,
                         testing::Values(PeakCase{0.5, 0.3f}, PeakCase{1.0, 0.6f},
                                         PeakCase{0.0, 0.0f}, PeakCase{2.0, 0.6f},
                                         PeakCase{-1.0, 0.0f}, PeakCase{std::nan(""), 0.3f}));

// Other tests lean on these values without setting them: 20 wpm gives the 2880-sample dot and
// volume 0.5 the peak of 0.3.
TEST(ToneProcessor, DefaultsBeforeAnyConfiguration) {
    Rig rig;
    const KeyerConfig &c = rig.processor.config();
    EXPECT_EQ(c.wpm, 20);
    EXPECT_EQ(c.mode, 'B');
    EXPECT_EQ(c.charGapUnits, 2);
    EXPECT_EQ(c.wordGapUnits, 5);
    EXPECT_EQ(c.toneHz, 600);
    EXPECT_EQ(c.volume, 0.5);
}

TEST(ToneProcessor, OscillatorRunsAtTheConfiguredFrequency) {
    Rig rig;
    rig.configure([](KeyerConfig &c) { c.toneHz = 1000; });
    rig.play(1, {on(1.5)});
    rig.render(72000);
    int rising = 0;
    // Counts upward zero crossings, one per cycle, across 48000 samples or one second. A cycle cut
    // by the edge of the window explains the tolerance of 1.
    for (std::size_t i = 24001; i < 72000; ++i)
        rising += rig.samples[i - 1] < 0 && rig.samples[i] >= 0;
    EXPECT_NEAR(rising, 1000, 1);
}

// A tone shorter than the ramp turns back from wherever the envelope got to.
TEST(ToneProcessor, ShortToneNeverReachesFullGain) {
    Rig rig;
    rig.play(1, {on(0.001), off(0.1)});
    rig.render(4800);
    // 48 of the ramp's 240 steps bring the linear gain to 0.2. The raised cosine turns that into
    // about 0.095, so the peak stays near 0.029 instead of 0.3.
    const double gain = 48.0 / 240.0;
    const double shaped = 0.5 - 0.5 * std::cos(3.141592653589793 * gain);
    EXPECT_LE(rig.peak(0, 4800), 0.3 * shaped + 1e-6);
    EXPECT_GT(rig.peak(0, 4800), 0.0f);
    // Coming down from 0.2 takes as many samples as going up, 48, so all is silent from sample 96.
    EXPECT_EQ(rig.peak(48 + 48, 4800), 0.0f) << "the fall mirrors the rise";
}

// The same keying with paddle messages that repeat the current state must give the same sound
// and the same messages.
TEST(ToneProcessor, RepeatedPaddleStateChangesNothing) {
    // Runs one fixed sequence of keying. Each paddle() call sends its message once, plus `repeats`
    // more times when withRepeats is set, and renders nothing in between.
    auto run = [](bool withRepeats) {
        auto rig = std::make_unique<Rig>();
        auto paddle = [&](char e, bool down, int repeats) {
            for (int i = 0; i <= (withRepeats ? repeats : 0); ++i)
                rig->handle(InMessage::paddle(e, down));
        };
        paddle('-', false, 2); // up while already up
        paddle('.', true, 0);
        rig->render(1000);
        paddle('.', true, 3); // during its own dot: a new press would not be remembered either
        rig->render(4000);
        paddle('-', true, 0);
        rig->render(3000);
        paddle('-', true, 2); // held dash pressed again during the gap would stamp a new time
        paddle('.', false, 2);
        rig->render(20000);
        paddle('-', false, 2);
        rig->render(40000);
        return rig;
    };
    const auto plain = run(false);
    const auto repeated = run(true);
    EXPECT_EQ(plain->samples, repeated->samples);
    // Fatal on a mismatch, because the loop below indexes both lists by the first one's size.
    ASSERT_EQ(plain->sink.messages.size(), repeated->sink.messages.size());
    for (std::size_t i = 0; i < plain->sink.messages.size(); ++i) {
        EXPECT_EQ(plain->sink.messages[i].type, repeated->sink.messages[i].type);
        EXPECT_EQ(plain->sink.messages[i].sample, repeated->sink.messages[i].sample);
    }
    // Guards against a hollow pass: two silent runs would also be equal.
    EXPECT_GT(plain->sink.of(Type::Keyer).size(), 3u);
}

// The paddle is never released, so the reset has to end the dash and also keep the held paddle
// from starting another in the 2000 samples that follow. The sound still fades over 240 samples,
// which makes 1240 the first silent position.
TEST(ToneProcessor, ResetStopsTheKeyerToneOnTheNextSample) {
    Rig rig;
    rig.handle(InMessage::paddle('-', true));
    rig.render(1000);
    rig.handle(InMessage::reset());
    rig.render(2000);
    const auto tones = rig.sink.of(Type::Tone);
    ASSERT_EQ(tones.size(), 2u);
    EXPECT_EQ(tones[1].sample, 1000u);
    EXPECT_EQ(rig.peak(1240, 3000), 0.0f);
}

// The tone keeps sounding across the change. The second window opens on the very first sample of
// the new block, so a slow glide from 0.3 down to 0.25 * 0.6 = 0.15 would show up as too high a
// peak.
TEST(ToneProcessor, ConfigurationChangesApplyAtTheNextBlock) {
    Rig rig;
    rig.play(1, {on(1.0)});
    rig.render(1024);
    EXPECT_NEAR(rig.peak(512, 1024), 0.3f, 1e-3);
    rig.configure([](KeyerConfig &c) { c.volume = 0.25; });
    rig.render(1024);
    EXPECT_NEAR(rig.peak(1024, 2048), 0.15f, 1e-3);
    EXPECT_EQ(rig.processor.config().volume, 0.25);
}

} // namespace
} // namespace tonikey::audio
