/*
 * Drives the keyer one tick at a time with scripted paddle presses and compares the runs of tone
 * and the reported events with exact tick numbers. A test builds a script of timed steps and hands
 * it to run, which applies each step before the tick it belongs to and returns a Trace; the text
 * form of that trace gives the order of events, and sampleOf gives their times. Most timings use a
 * unit of 10 samples so that they can be worked out by hand. Step times follow the keyer's own
 * clock, which goes on across several runs of one keyer.
 */
#include "audio/engine/iambic_keyer.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace tonikey::audio {
namespace {

// 12 wpm at 100 Hz gives a unit of 10 samples: dot 10, dash 30, element gap 10.
constexpr double smallRate = 100;
// The unit is 1.2 seconds divided by the speed: 1.2 * 100 / 12 = 10 samples.
constexpr double smallWpm = 12;
constexpr std::int64_t u = 10;

// Mode 'A' and 'B' are the two iambic modes and 'S' is the straight key. With the default gaps and
// the small unit, a character closes after 20 silent samples and a word after 50.
KeyerConfig config(char mode = 'B', double wpm = smallWpm, double charGap = 2, double wordGap = 5) {
    KeyerConfig c;
    c.wpm = wpm;
    c.mode = mode;
    c.charGapUnits = charGap;
    c.wordGapUnits = wordGap;
    return c;
}

// Something done to the keyer before the tick whose index (ticks so far) is `at`.
struct Step {
    // An absolute time on the keyer's clock, not an offset into the run. A second run on the same
    // keyer therefore continues with times such as 200 or 300; a step whose time has already
    // passed is never applied.
    std::uint64_t at;
    std::function<void(IambicKeyer &)> act;
};
using Script = std::vector<Step>;

Step down(std::uint64_t at, char element) {
    // The element is captured by value because the step is carried out long after this function
    // has returned.
    return {at, [element](IambicKeyer &k) { k.setPaddle(element, true); }};
}
Step up(std::uint64_t at, char element) {
    return {at, [element](IambicKeyer &k) { k.setPaddle(element, false); }};
}

// A stretch of ticks without a break in the tone. The first silent tick is start + length, so {0,
// 10} sounds on ticks 0 to 9.
struct ToneRun {
    std::uint64_t start;
    std::uint64_t length;
    bool operator==(const ToneRun &) const = default;
};

// GoogleTest finds this overload through the argument's namespace and uses it to print runs in
// failure messages.
void PrintTo(const ToneRun &r, std::ostream *os) {
    *os << "{" << r.start << ", " << r.length << "}";
}

// What one call of run observed: tones come from the return value of tick, events from the keyer's
// list, so the two can be checked against each other.
struct Trace {
    std::vector<ToneRun> tones;
    std::vector<KeyerEvent> events;

    // Elements as '.' and '-', a char event as '|', a word event as '/', a straight key's
    // KeyDown as 'v' and its KeyUp as '^'.
    std::string text() const {
        // Each event adds exactly one character, so position i in the text belongs to events[i].
        // sampleOf relies on this; a new event kind needs its own single character here.
        std::string s;
        for (const auto &e : events) {
            switch (e.kind) {
            case KeyerEvent::Kind::Element:
                s += e.element;
                break;
            case KeyerEvent::Kind::Char:
                s += '|';
                break;
            case KeyerEvent::Kind::Word:
                s += '/';
                break;
            case KeyerEvent::Kind::KeyDown:
                s += 'v';
                break;
            case KeyerEvent::Kind::KeyUp:
                s += '^';
                break;
            }
        }
        return s;
    }
    // The tick of the first event written as `symbol` (see text()).
    std::uint64_t sampleOf(char symbol, int occurrence = 0) const {
        // The counter drops only when the symbol matches, because the comparison comes first. For
        // "---|/" with symbol '-' and occurrence 2, the first two dashes bring it to 0 and the
        // third one is returned.
        const std::string s = text();
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (s[i] == symbol && occurrence-- == 0) {
                return events[i].sample;
            }
        }
        // The failure is recorded and the test goes on with 0, as a function that returns a value
        // can't use the ASSERT macros.
        ADD_FAILURE() << "no event '" << symbol << "' in " << s;
        return 0;
    }
};

// Ticks `ticks` times, applying each step when the keyer's clock reaches its time, and records
// the runs of tone and every event, clearing the keyer's list once per 128-sample block as the
// processor does.
Trace run(IambicKeyer &keyer, const Script &script, std::uint64_t ticks) {
    Trace trace;
    // Starts as silent, so a tone still sounding from an earlier run on the same keyer would be
    // recorded as a new run of tone.
    bool wasOn = false;
    // The end is relative to the current clock, which lets a keyer be run several times in a row.
    const std::uint64_t end = keyer.clock() + ticks;
    while (keyer.clock() < end) {
        // The whole script is searched on every tick, so steps need not be sorted by time. Steps
        // with the same time are applied in the order in which they are listed.
        for (const auto &step : script) {
            if (step.at == keyer.clock()) {
                step.act(keyer);
            }
        }
        // tick advances the clock, so the index of the tick about to happen has to be read first.
        const std::uint64_t index = keyer.clock();
        const bool on = keyer.tick();
        if (on && !wasOn) {
            // Opened with length 0 because the count just below also runs for this first tick.
            trace.tones.push_back({index, 0});
        }
        if (on) {
            ++trace.tones.back().length;
        }
        wasOn = on;
        // The clock has already moved on, so blocks end after ticks 127, 255 and so on. The second
        // condition collects the last, incomplete block: a run of 200 ticks from 0 empties the
        // list at 128 and at 200.
        if (keyer.clock() % 128 == 0 || keyer.clock() == end) {
            for (const auto &e : keyer.events()) {
                trace.events.push_back(e);
            }
            // Cleared only after copying; otherwise the same events would be recorded again with
            // the next block.
            keyer.clearEvents();
        }
    }
    return trace;
}

Trace run(const KeyerConfig &c, const Script &script, std::uint64_t ticks) {
    // A new keyer at the small rate, so its clock starts at 0 and step times count from the
    // beginning of the run.
    IambicKeyer keyer(smallRate, c);
    return run(keyer, script, ticks);
}

// --- Unit length -----------------------------------------------------------------------------

struct UnitCase {
    double wpm;
    double sampleRate;
    std::int64_t unit;
};

TEST(IambicKeyerUnit, IsOnePointTwoSecondsOverSpeedRoundedAndAtLeastOneSample) {
    // The last rows cover the lower bound. At a million words per minute the formula gives 0.0576
    // samples, which would round to 0, and a negative speed or NaN has no useful result; all three
    // must give 1, so that an element still has a length.
    const UnitCase cases[] = {
        {20, 44100, 2646}, {20, 48000, 2880},
        {15, 48000, 3840}, {15, 44100, 3528},
        {13, 44100, 4071}, // 4070.77 rounds up
        {7, 48000, 8229},  // 8228.57 rounds up
        {12, 100, 10},     {1e6, 48000, 1},
        {-5, 48000, 1},    {std::numeric_limits<double>::quiet_NaN(), 48000, 1},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(IambicKeyer::unitSamplesFor(c.wpm, c.sampleRate), c.unit)
            << c.wpm << " wpm at " << c.sampleRate << " Hz";
        // The constructor has to arrive at the same unit as the static function.
        IambicKeyer keyer(c.sampleRate, config('B', c.wpm));
        EXPECT_EQ(keyer.unitSamples(), c.unit);
    }
}

TEST(IambicKeyerUnit, ZeroSpeedGivesAFiniteUnit) {
    const auto unit = IambicKeyer::unitSamplesFor(0, 48000);
    // Dividing by zero would give infinity, which does not fit an integer. The unit is expected to
    // be some finite value longer than an hour of samples instead.
    EXPECT_GT(unit, 48000 * 3600);
}

TEST(IambicKeyerUnit, ConfigureRecomputesTheUnit) {
    IambicKeyer keyer(48000, config('B', 20));
    EXPECT_EQ(keyer.unitSamples(), 2880);
    // 1.2 * 48000 / 15 = 3840. The new mode has to be taken over along with the speed.
    keyer.configure(config('A', 15));
    EXPECT_EQ(keyer.unitSamples(), 3840);
    EXPECT_EQ(keyer.settings().mode, 'A');
}

// --- Element lengths in samples --------------------------------------------------------------

struct LengthCase {
    double wpm;
    double sampleRate;
    char element;
    // Expected samples of sound and of the silence after it. A dash is three dots long, for
    // example 3 * 2646 = 7938, while the gap is one unit for both.
    std::uint64_t tone;
    std::uint64_t gap;
};

TEST(IambicKeyerElements, SoundForOneOrThreeUnitsWithAOneUnitGap) {
    const LengthCase cases[] = {
        {20, 44100, '.', 2646, 2646}, {20, 48000, '.', 2880, 2880}, {20, 44100, '-', 7938, 2646},
        {20, 48000, '-', 8640, 2880}, {15, 48000, '.', 3840, 3840}, {15, 48000, '-', 11520, 3840},
        {12, 100, '.', 10, 10},       {12, 100, '-', 30, 10},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.element << " at " << c.wpm << " wpm, " << c.sampleRate << " Hz");
        IambicKeyer keyer(c.sampleRate, config('B', c.wpm));
        // Held for three elements: the runs of tone and the silences between them are exact.
        const auto held = 2 * (c.tone + c.gap) + 1;
        const auto trace =
            run(keyer, {down(0, c.element), up(held, c.element)}, 3 * (c.tone + c.gap) + 6 * c.gap);
        ASSERT_EQ(trace.tones.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(trace.tones[i], (ToneRun{i * (c.tone + c.gap), c.tone}));
        }
        EXPECT_EQ(trace.text(), std::string(3, c.element) + "|/");
    }
}

TEST(IambicKeyerElements, AShortTapGivesOneWholeDotThenCharAndWord) {
    // The paddle is let go after 3 of the dot's 10 samples, so a tone that simply followed the
    // paddle would be cut short.
    const auto trace = run(config(), {down(0, '.'), up(3, '.')}, 200);
    EXPECT_EQ(trace.tones, (std::vector<ToneRun>{{0, u}}));
    EXPECT_EQ(trace.text(), ".|/");
    // The dot sounds on ticks 0 to 9. Twenty silent samples fill ticks 10 to 29, which puts the
    // char on tick 30; fifty reach to tick 59, which puts the word on tick 60. That is the extra 1
    // in both sums.
    const std::uint64_t lastTone = u - 1;
    EXPECT_EQ(trace.sampleOf('.'), 0u);
    EXPECT_EQ(trace.sampleOf('|'), lastTone + 2 * u + 1);
    EXPECT_EQ(trace.sampleOf('/'), lastTone + 5 * u + 1);
}

TEST(IambicKeyerElements, HeldDashRepeatsAndTheDashUnderWayAtReleaseCompletes) {
    // Released 20 samples into the third dash.
    const auto trace = run(config(), {down(0, '-'), up(100, '-')}, 300);
    EXPECT_EQ(trace.tones, (std::vector<ToneRun>{{0, 30}, {40, 30}, {80, 30}}));
    EXPECT_EQ(trace.text(), "---|/");
    EXPECT_EQ(trace.sampleOf('-', 2), 80u);
}

TEST(IambicKeyerElements, RealRateDefaultGapsCloseTheCharacterAndTheWord) {
    IambicKeyer keyer(48000, config('B', 20));
    // The dot ends on sample 2879, the char follows at 8640 and the word at 17280, all well within
    // the 57600 ticks of the run.
    const auto trace = run(keyer, {down(0, '.'), up(100, '.')}, 20 * 2880);
    EXPECT_EQ(trace.text(), ".|/");
    // Events are collected across many 128-sample blocks here, yet their times still count from
    // the keyer's creation and not from the start of a block.
    EXPECT_EQ(trace.sampleOf('|'), 2879u + 2 * 2880 + 1);
    EXPECT_EQ(trace.sampleOf('/'), 2879u + 5 * 2880 + 1);
}

// --- Gap thresholds --------------------------------------------------------------------------

struct GapCase {
    double charGapUnits;
    double wordGapUnits;
    // Normally the threshold in samples plus one, with fractions rounded up: 7.25 units are 72.5
    // samples, so 73 + 1 = 74. A threshold of one unit or less gives 12 rather than 11 or fewer,
    // since the element gap has to end before silence can close anything.
    std::uint64_t charAfterLastTone; // samples from the last tone sample to the char event
    std::uint64_t wordAfterLastTone;
};

TEST(IambicKeyerGaps, CharAndWordThresholdsInSamples) {
    // The two thresholds are independent. With 3 and 3 both events fall on one sample, and with 4
    // and 2 the word is even reported before the character.
    const GapCase cases[] = {
        {2, 5, 21, 51}, {1.5, 5, 16, 51}, {3, 7, 31, 71}, {2.5, 7.25, 26, 74},
        {1, 5, 12, 51}, {0.5, 1, 12, 12}, {3, 3, 31, 31}, {4, 2, 41, 21},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "charGapUnits " << c.charGapUnits << ", wordGapUnits " << c.wordGapUnits);
        // The run of 200 ticks outlasts the longest threshold in the table, which ends on tick 9 +
        // 74 = 83.
        const auto trace = run(config('B', smallWpm, c.charGapUnits, c.wordGapUnits),
                               {down(0, '.'), up(1, '.')}, 200);
        const std::uint64_t lastTone = u - 1;
        EXPECT_EQ(trace.sampleOf('|'), lastTone + c.charAfterLastTone);
        EXPECT_EQ(trace.sampleOf('/'), lastTone + c.wordAfterLastTone);
        // On the same sample the char comes first; after both, silence produces nothing more.
        EXPECT_EQ(trace.text(), c.charAfterLastTone <= c.wordAfterLastTone ? ".|/" : "./|");
    }
}

// A second dot pressed close to one of the two thresholds, with the text that results from it.
struct JoinCase {
    std::uint64_t secondPress; // tick of the second dot's press after a dot at 0
    const char *text;
};

TEST(IambicKeyerGaps, AnElementBeforeTheThresholdJoinsTheCharacterOrWord) {
    // The first dot's char event falls on tick 30 and its word event on tick 60.
    const JoinCase cases[] = {
        {12, "..|/"}, // during the element gap: remembered, follows the gap
        {25, "..|/"},   {29, "..|/"},  {30, "..|/"}, // the dot starts instead of the char
        {31, ".|.|/"},  {60, ".|.|/"},               // the dot starts instead of the word
        {61, ".|/.|/"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "second press at " << c.secondPress);
        const auto trace = run(
            config(),
            {down(0, '.'), up(1, '.'), down(c.secondPress, '.'), up(c.secondPress + 1, '.')}, 300);
        EXPECT_EQ(trace.text(), c.text);
    }
}

TEST(IambicKeyerGaps, ThresholdChangesApplyAtOnceDuringSilence) {
    // Silence has reached 7 samples at tick 27; a unit of 5 needs 5 for the char gap.
    auto faster = config();
    // 1.2 * 100 / 24 = 5 samples per unit.
    faster.wpm = 24;
    auto trace =
        run(config(),
            {down(0, '.'), up(1, '.'), {27, [&](IambicKeyer &k) { k.configure(faster); }}}, 200);
    // The silence already exceeds the new threshold, so the char comes on the very tick of the
    // change instead of on tick 30.
    EXPECT_EQ(trace.sampleOf('|'), 27u);

    auto lowerGap = config();
    // The char threshold falls to 12 samples after the dot, which passed before tick 27. The word
    // threshold is untouched and still needs its 50 samples, hence tick 60 below.
    lowerGap.charGapUnits = 1.2;
    trace =
        run(config(),
            {down(0, '.'), up(1, '.'), {27, [&](IambicKeyer &k) { k.configure(lowerGap); }}}, 200);
    EXPECT_EQ(trace.sampleOf('|'), 27u);
    EXPECT_EQ(trace.sampleOf('/'), 60u);
}

// --- Iambic modes and element memory ---------------------------------------------------------

struct ModeCase {
    // Shown by SCOPED_TRACE when the case fails.
    const char *situation;
    Script script;
    // Elements only. The test adds the closing "|/" itself, since each script ends in enough
    // silence for both events.
    const char *modeA;
    const char *modeB;
};

// With a unit of 10, a squeeze from tick 0 sounds dot 0-9, dash 20-49, dot 60-69, dash 80-109,
// dot 120-129; the gaps lie between.
std::vector<ModeCase> modeCases() {
    // Mode B adds the opposite element when both paddles were down during an element's tone, even
    // if they are released before it ends; mode A adds nothing for that. In both modes a fresh
    // press of the opposite paddle is remembered during a tone or its gap. A fresh press of the
    // same paddle counts only in the gap. So a release at 45 and 52, with the dash sounding on 20
    // to 49, gives ".-" in A but ".-." in B, while a dash tapped during the dot gives ".-" in
    // both.
    return {
        {"squeeze released during the second dash's tone",
         {down(0, '.'), down(0, '-'), up(90, '.'), up(90, '-')},
         ".-.-",
         ".-.-."},
        {"squeeze released during the gap after the second dash",
         {down(0, '.'), down(0, '-'), up(112, '.'), up(112, '-')},
         ".-.-",
         ".-.-."},
        {"squeeze released during the first dot's tone",
         {down(0, '.'), down(0, '-'), up(5, '.'), up(5, '-')},
         ".-",
         ".-"},
        {"squeeze released during the gap after the first dot",
         {down(0, '.'), down(0, '-'), up(15, '.'), up(15, '-')},
         ".-",
         ".-"},
        {"squeeze released during the gap after the first dash: dot let go first",
         {down(0, '.'), down(0, '-'), up(45, '.'), up(52, '-')},
         ".-",
         ".-."},
        {"dash first, dot during the dash, both released in that dash",
         {down(0, '-'), down(10, '.'), up(20, '.'), up(21, '-')},
         "-.",
         "-."},
        {"dot, then dash pressed during the first dot, both released before it ends",
         {down(0, '.'), down(3, '-'), up(6, '.'), up(6, '-')},
         ".-",
         ".-"},
        {"dot held, dash tapped during a dot's tone",
         {down(0, '.'), down(22, '-'), up(24, '-'), up(125, '.')},
         "..-...",
         "..-..."},
        {"dot tapped again during its own tone, released before the gap ends",
         {down(0, '.'), up(3, '.'), down(5, '.'), up(15, '.')},
         ".",
         "."},
        {"dot tapped during the gap after a dot",
         {down(0, '.'), up(2, '.'), down(12, '.'), up(13, '.')},
         "..",
         ".."},
        {"dash tapped during the gap after a dot",
         {down(0, '.'), up(2, '.'), down(12, '-'), up(13, '-')},
         ".-",
         ".-"},
        {"dash tapped during a dot's tone and released before the gap",
         {down(0, '.'), up(2, '.'), down(4, '-'), up(6, '-')},
         ".-",
         ".-"},
        {"dash held during a whole dot's tone, released in its gap",
         {down(0, '.'), up(2, '.'), down(4, '-'), up(15, '-')},
         ".-",
         ".-"},
        {"dot held, dash pressed in the second dot's last tone sample, both released in the dash",
         {down(0, '.'), down(29, '-'), up(45, '.'), up(45, '-')},
         "..-",
         "..-."},
        {"dash pressed after a dot's last tone sample, before the tick that ends the tone",
         {down(0, '.'), up(2, '.'), down(10, '-'), up(11, '-')},
         ".-",
         ".-"},
        {"dot pressed again after its last tone sample, before the tick that ends the tone",
         {down(0, '.'), up(2, '.'), down(10, '.'), up(11, '.')},
         ".",
         "."},
        {"dot pressed again on the first tick of its gap",
         {down(0, '.'), up(2, '.'), down(11, '.'), up(12, '.')},
         "..",
         ".."},
        {"a press repeated while held is not a new press",
         {down(0, '.'), down(12, '.'), up(15, '.')},
         ".",
         "."},
        {"an unknown element changes nothing",
         {down(0, 'x'), down(5, '.'), up(6, '.'), up(40, 'x')},
         ".",
         "."},
    };
}

TEST(IambicKeyerModes, SqueezesAndMemoryInModesAAndB) {
    for (const auto &c : modeCases()) {
        for (const char mode : {'A', 'B'}) {
            SCOPED_TRACE(testing::Message() << c.situation << ", mode " << mode);
            const std::string expected = mode == 'A' ? c.modeA : c.modeB;
            // The longest case keys its last dot on ticks 120 to 129 and closes its word at 180,
            // so 400 ticks leave ample silence in which an unwanted extra element would show.
            const auto trace = run(config(mode), c.script, 400);
            EXPECT_EQ(trace.text(), expected + "|/");
        }
    }
}

TEST(IambicKeyerModes, SqueezeAlternatesWithExactTiming) {
    const auto trace =
        run(config('A'), {down(0, '.'), down(0, '-'), up(125, '.'), up(125, '-')}, 300);
    EXPECT_EQ(trace.tones,
              (std::vector<ToneRun>{{0, 10}, {20, 30}, {60, 10}, {80, 30}, {120, 10}}));
    EXPECT_EQ(trace.text(), ".-.-.|/");
}

TEST(IambicKeyerModes, ModeBExtraElementFollowsWithOneGap) {
    const auto trace =
        run(config('B'), {down(0, '.'), down(0, '-'), up(90, '.'), up(90, '-')}, 300);
    EXPECT_EQ(trace.tones,
              (std::vector<ToneRun>{{0, 10}, {20, 30}, {60, 10}, {80, 30}, {120, 10}}));
}

TEST(IambicKeyerModes, SwitchingModeWithConfigureAppliesToTheNextTone) {
    // Squeeze released in the second dash: mode A stops, mode B adds a dot. The mode changes
    // before that dash.
    const Script toB = {
        down(0, '.'), down(0, '-'), up(90, '.'), up(90, '-'), {75, [](IambicKeyer &k) {
                                                                   k.configure(config('B'));
                                                               }}};
    // What counts is the mode in force while the dash sounds, not the one in which the squeeze
    // began: started in A and finished in B, the extra dot appears.
    EXPECT_EQ(run(config('A'), toB, 300).text(), ".-.-.|/");
    const Script toA = {
        down(0, '.'), down(0, '-'), up(90, '.'), up(90, '-'), {75, [](IambicKeyer &k) {
                                                                   k.configure(config('A'));
                                                               }}};
    EXPECT_EQ(run(config('B'), toA, 300).text(), ".-.-|/");
}

TEST(IambicKeyerModes, PressesBeforeTheSameTickStartWithTheDot) {
    // When both paddles go down before the same tick, the order of the calls must not matter and
    // the dot goes first. The dash is still remembered although both are released one tick later.
    for (const auto &order : {std::vector<char>{'.', '-'}, std::vector<char>{'-', '.'}}) {
        SCOPED_TRACE(testing::Message() << "first call " << order[0]);
        const auto trace =
            run(config('A'),
                {down(7, order[0]), down(7, order[1]), up(8, order[0]), up(8, order[1])}, 200);
        EXPECT_EQ(trace.text(), ".-|/");
        EXPECT_EQ(trace.sampleOf('.'), 7u);
    }
}

TEST(IambicKeyerModes, DashPressedOneBlockBeforeTheDotStartsFirst) {
    IambicKeyer keyer(48000, config('A', 20));
    const auto trace =
        run(keyer, {down(0, '-'), down(128, '.'), up(256, '-'), up(256, '.')}, 30000);
    EXPECT_EQ(trace.text(), "-.|/");
    // The dash lasts 3 * 2880 = 8640 samples and the dot follows after one gap, at 11520.
    EXPECT_EQ(trace.tones, (std::vector<ToneRun>{{0, 8640}, {8640 + 2880, 2880}}));
}

// --- Speed change and reset ------------------------------------------------------------------

TEST(IambicKeyerSpeed, ChangeDuringADashKeepsItsLengthAndTheNextUsesTheNewUnit) {
    auto faster = config();
    faster.wpm = 24; // unit 5
    // The speed doubles while the dash sounds, and the dot is tapped during that same dash, so it
    // is played from memory after the change.
    const Script script = {down(0, '-'),
                           up(5, '-'),
                           {10, [&](IambicKeyer &k) { k.configure(faster); }},
                           down(15, '.'),
                           up(16, '.')};
    const auto trace = run(config(), script, 200);
    // The dash keeps 30 samples; its gap and the remembered dot take the new unit.
    EXPECT_EQ(trace.tones, (std::vector<ToneRun>{{0, 30}, {35, 5}}));
    EXPECT_EQ(trace.text(), "-.|/");
    // Char after 2 new units and one sample of silence following the dot's last tone sample.
    EXPECT_EQ(trace.sampleOf('|'), 39u + 2 * 5 + 1);
}

TEST(IambicKeyerSpeed, ChangeDuringAGapKeepsThatGap) {
    auto slower = config();
    slower.wpm = 6; // unit 20
    // The first dot's gap covers ticks 10 to 19 and the change comes at 15, in the middle of it.
    const Script script = {
        down(0, '.'), up(1, '.'), down(12, '-'), up(13, '-'), {15, [&](IambicKeyer &k) {
                                                                   k.configure(slower);
                                                               }}};
    const auto trace = run(config(), script, 300);
    // The dash still starts at 20, as the running gap keeps its 10 samples, but it lasts 3 * 20 =
    // 60 with the new unit.
    EXPECT_EQ(trace.tones, (std::vector<ToneRun>{{0, 10}, {20, 60}}));
}

TEST(IambicKeyerReset, DuringAToneStopsItAtOnceWithNoCharOrWordAfter) {
    IambicKeyer keyer(smallRate, config());
    // The dash pressed at 4 is waiting in memory when the reset comes; it must be forgotten too,
    // or it would sound after the dot.
    const Script script = {down(0, '.'), down(4, '-'), {5, [](IambicKeyer &k) { k.reset(); }}};
    auto trace = run(keyer, script, 200);
    // The reset happens before tick 5 sounds, which leaves ticks 0 to 4.
    EXPECT_EQ(trace.tones, (std::vector<ToneRun>{{0, 5}}));
    EXPECT_EQ(trace.text(), ".");
    EXPECT_EQ(keyer.state(), IambicKeyer::State::Idle);
    EXPECT_EQ(keyer.clock(), 200u);

    // The paddles are still physically held: their releases change nothing, and keying needs a
    // new press. The tick count went on through the reset.
    trace = run(keyer, {up(200, '-'), up(210, '.')}, 100);
    EXPECT_TRUE(trace.tones.empty());
    EXPECT_EQ(trace.text(), "");
    // Tick 300 is where the third run begins, so the press takes effect on its first tick.
    trace = run(keyer, {down(300, '.'), up(301, '.')}, 100);
    EXPECT_EQ(trace.tones, (std::vector<ToneRun>{{300, 10}}));
    EXPECT_EQ(trace.text(), ".|/");
}

TEST(IambicKeyerReset, HeldPaddleMustBePressedAgain) {
    IambicKeyer keyer(smallRate, config());
    auto trace = run(keyer, {down(0, '-'), {45, [](IambicKeyer &k) { k.reset(); }}}, 200);
    // The second dash started at 40 and is cut off at 45.
    EXPECT_EQ(trace.tones, (std::vector<ToneRun>{{0, 30}, {40, 5}}));
    EXPECT_EQ(trace.text(), "--");
    // The same press again is a new press after the reset.
    trace = run(keyer, {down(200, '-'), up(201, '-')}, 100);
    EXPECT_EQ(trace.text(), "-|/");
    EXPECT_EQ(trace.sampleOf('-'), 200u);
}

TEST(IambicKeyerReset, DuringAGapOrAtRestLeavesSilence) {
    // With the char due at 30 and the word at 60, these three times lie in the element gap, in the
    // silence before the char, and in the silence between char and word.
    for (const std::uint64_t at : {15u, 25u, 35u}) {
        SCOPED_TRACE(testing::Message() << "reset at " << at);
        const auto trace =
            run(config(), {down(0, '.'), up(1, '.'), {at, [](IambicKeyer &k) { k.reset(); }}}, 200);
        // Reset drops whatever was still pending: before tick 30 both events, after it just the
        // word.
        EXPECT_EQ(trace.text(), at < 30 ? "." : ".|");
    }
}

// --- Straight key ----------------------------------------------------------------------------

TEST(StraightKey, TheToneIsTheDotKeyToTheTickAndTheDashKeyDoesNothing) {
    // Marks and spaces of any length, one of a single tick; the dash key pressed throughout,
    // including across the dot key's edges, never sounds or reports.
    const Script script = {down(3, '-'),  down(5, '.'),  up(37, '.'),    down(38, '.'),
                           up(39, '.'),   up(60, '-'),   down(200, '.'), down(200, '-'),
                           up(1000, '.'), up(1001, '-'), down(1001, '-')};
    // The character and word gaps of the configuration have no effect in this mode, and the long
    // pause from 39 to 200 must not produce either event.
    const auto trace = run(config('S'), script, 1500);
    EXPECT_EQ(trace.tones, (std::vector<ToneRun>{{5, 32}, {38, 1}, {200, 800}}));
    EXPECT_EQ(trace.text(), "v^v^v^") << "edges only: no elements, characters or words";
    // KeyDown carries the first sounding tick and KeyUp the first silent one, so a mark from 5 to
    // 37 has 32 samples. The mark at 38 shows that a single tick is not swallowed.
    const std::vector<std::uint64_t> edges = {5, 37, 38, 39, 200, 1000};
    for (std::size_t i = 0; i < edges.size(); ++i)
        EXPECT_EQ(trace.events[i].sample, edges[i]) << "edge " << i;
}

TEST(StraightKey, SwitchingKeyingEndsTheOldKeyingsToneAtOnce) {
    // From the straight key with the key down: KeyUp on the next tick, and the key still held
    // does not run on into iambic dots; a new press keys them.
    IambicKeyer straight(smallRate, config('S'));
    auto trace = run(straight,
                     {down(0, '.'),
                      {25, [](IambicKeyer &k) { k.configure(config('B')); }},
                      up(41, '.'),
                      down(60, '.'),
                      up(61, '.')},
                     200);
    // The pair "v^" belongs to the straight key and the rest to the dot pressed at 60, which is
    // keyed as a full iambic element although it is held for one tick.
    EXPECT_EQ(trace.text(), "v^.|/");
    EXPECT_EQ(trace.sampleOf('^'), 25u);
    EXPECT_EQ(trace.tones, (std::vector<ToneRun>{{0, 25}, {60, 10}}));

    // From the middle of an iambic dash: silence from the switch, no character or word after it.
    trace = run(config('A'),
                {down(0, '-'), up(1, '-'), {12, [](IambicKeyer &k) { k.configure(config('S')); }}},
                200);
    // The iambic tone is cut after 12 of its 30 samples, unlike a change of speed, which lets the
    // running element finish.
    EXPECT_EQ(trace.tones, (std::vector<ToneRun>{{0, 12}}));
    EXPECT_EQ(trace.text(), "-");
}

TEST(StraightKey, ResetWithTheKeyDownReportsKeyUpAndNeedsANewPress) {
    IambicKeyer keyer(smallRate, config('S'));
    auto trace = run(keyer, {down(0, '.'), {20, [](IambicKeyer &k) { k.reset(); }}}, 100);
    EXPECT_EQ(trace.tones, (std::vector<ToneRun>{{0, 20}}));
    // An open KeyDown is always closed here, so whoever reads the events is not left with a key
    // that seems to be down. An iambic reset has no such pair to close and reports nothing.
    EXPECT_EQ(trace.text(), "v^");
    EXPECT_EQ(trace.sampleOf('^'), 20u);
    // The release at 150 belongs to the press from before the reset and must not report a second
    // KeyUp.
    trace = run(keyer, {up(150, '.'), down(160, '.'), up(170, '.')}, 100);
    EXPECT_EQ(trace.tones, (std::vector<ToneRun>{{160, 10}}));
    EXPECT_EQ(trace.text(), "v^");
}

// --- Event buffer ----------------------------------------------------------------------------

TEST(IambicKeyerEvents, SampleIsTheTickIndexSinceCreation) {
    IambicKeyer keyer(smallRate, config());
    // A keyer that has never been keyed has no character or word to close, so these ticks leave
    // the list empty.
    for (int i = 0; i < 1000; ++i) {
        keyer.tick();
    }
    keyer.setPaddle('-', true);
    keyer.tick();
    keyer.setPaddle('-', false);
    // The list was never cleared, so a size of one also proves that the thousand silent ticks
    // reported nothing.
    ASSERT_EQ(keyer.events().size(), 1u);
    EXPECT_EQ(keyer.events()[0].kind, KeyerEvent::Kind::Element);
    EXPECT_EQ(keyer.events()[0].element, '-');
    EXPECT_EQ(keyer.events()[0].sample, 1000u);
}

TEST(IambicKeyerEvents, EventsStayUntilClearedAndOverflowIsCounted) {
    // A unit of one sample: a held dot starts an element every two ticks.
    IambicKeyer keyer(smallRate, config('B', 1e6));
    ASSERT_EQ(keyer.unitSamples(), 1);
    keyer.setPaddle('.', true);
    for (int i = 0; i < 600; ++i) {
        keyer.tick();
    }
    EXPECT_EQ(keyer.events().size(), IambicKeyer::maxEvents);
    // 600 ticks at two per element make 300 elements, and each one beyond the capacity is counted
    // as dropped.
    EXPECT_EQ(keyer.droppedEvents(), 300u - IambicKeyer::maxEvents);
    // When the list is full the new events are lost and the old ones kept: the last entry is
    // element number maxEvents - 1 counted from 0, which started two ticks per element after tick
    // 0.
    EXPECT_EQ(keyer.events().back().sample, 2 * (IambicKeyer::maxEvents - 1));

    keyer.clearEvents();
    EXPECT_TRUE(keyer.events().empty());
    // Two ticks are one whole cycle at this speed, so exactly one more element starts, on tick
    // 600.
    keyer.tick();
    keyer.tick();
    ASSERT_EQ(keyer.events().size(), 1u);
    EXPECT_EQ(keyer.events()[0].sample, 600u);
    // The count covers the keyer's whole life so far; clearing the list does not set it back.
    EXPECT_EQ(keyer.droppedEvents(), 300u - IambicKeyer::maxEvents);
}

} // namespace
} // namespace tonikey::audio
