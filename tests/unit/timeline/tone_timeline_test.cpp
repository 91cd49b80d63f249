#include "audio/tone_timeline.h"

#include <gtest/gtest.h>

using tonikey::audio::KeyerEvent;
using tonikey::audio::OutMessage;
using tonikey::audio::ToneTimeline;

namespace {

OutMessage tone(bool on) {
    OutMessage m = OutMessage::at(OutMessage::Type::Tone, 0);
    m.on = on;
    return m;
}

OutMessage keyer(KeyerEvent::Kind kind, char element = '.') {
    OutMessage m = OutMessage::at(OutMessage::Type::Keyer, 0);
    m.event.kind = kind;
    m.event.element = element;
    return m;
}

void keyPattern(ToneTimeline &tl, const char *pattern, double t) {
    for (const char *p = pattern; *p; ++p)
        tl.handle(keyer(KeyerEvent::Kind::Element, *p), t);
    tl.handle(keyer(KeyerEvent::Kind::Char), t);
}

TEST(ToneTimeline, RecordsTonesAtTheTimeTheyHappenedAndTheToneState) {
    ToneTimeline tl;
    int told = 0;
    QObject::connect(&tl, &ToneTimeline::toneChanged, [&](bool) { ++told; });
    tl.handle(tone(true), 1005, 1000);
    EXPECT_TRUE(tl.toneActive());
    tl.handle(tone(false), 1190, 1180);
    tl.handle(tone(false), 1200); // a repeated "off" changes nothing but is still told
    EXPECT_FALSE(tl.toneActive());
    EXPECT_EQ(told, 3);
    ASSERT_EQ(tl.tones().size(), 1u);
    EXPECT_DOUBLE_EQ(tl.tones()[0].start, 1000);
    EXPECT_DOUBLE_EQ(tl.tones()[0].end.value(), 1180);
}

TEST(ToneTimeline, PrunesOnlyOnToneMessagesAndKeepsFifteenSeconds) {
    ToneTimeline tl;
    tl.handle(tone(true), 0);
    tl.handle(tone(false), 100);
    keyPattern(tl, ".-", 150);
    tl.handle(tone(true), 15050); // the tone ended 14 950 ms ago: kept
    EXPECT_EQ(tl.tones().size(), 2u);
    EXPECT_EQ(tl.labels().size(), 1u);
    tl.handle(tone(false), 15200); // now both the old tone and the old label are past
    EXPECT_EQ(tl.tones().size(), 1u);
    EXPECT_TRUE(tl.labels().empty());
    // A tone still sounding is measured against now, so it is never pruned.
    tl.handle(tone(true), 20000);
    tl.handle(tone(true), 40000);
    EXPECT_FALSE(tl.tones().back().end.has_value());
}

TEST(ToneTimeline, LabelsOnlyKeyedCharactersWithoutBrackets) {
    ToneTimeline tl;
    keyPattern(tl, "-.-.", 10);
    tl.handle(keyer(KeyerEvent::Kind::Word), 20);
    keyPattern(tl, "......", 30);   // no character
    keyPattern(tl, "........", 40); // the error sign
    keyPattern(tl, "...-.-", 50);   // <SK>
    tl.handle(tone(true), 60);      // schedules make tones, never labels
    tl.handle(tone(false), 70);
    QStringList chars;
    for (const auto &label : tl.labels())
        chars << label.ch;
    EXPECT_EQ(chars, (QStringList{"C", "*", "HH", "SK"}));
}

TEST(ToneTimeline, ItsDecoderClearsPastAHundredEntriesBetweenCharacters) {
    ToneTimeline tl;
    for (int i = 0; i < 150; ++i)
        keyPattern(tl, ".", i);
    EXPECT_EQ(tl.labels().size(), 150u); // labels are not the decoder's output
    EXPECT_LE(tl.decoder().output().size(), 101);
    EXPECT_EQ(tl.decoder().output().size(), 150 - 101);
    // Never in the middle of a character: what is pending survives.
    for (int i = 0; i < 52; ++i)
        keyPattern(tl, ".", 300 + i);
    tl.handle(keyer(KeyerEvent::Kind::Element, '-'), 400);
    EXPECT_EQ(tl.decoder().pending(), "-");
}

struct LongCase {
    double duration;
    bool sounding;
    bool isLong;
};

TEST(ToneTimeline, LongAndShortAgainstTheKeyerUnit) {
    const double unit = 60; // 20 wpm
    for (const LongCase c :
         {LongCase{180, false, true}, LongCase{60, false, false}, LongCase{120, false, false},
          LongCase{121, false, true}, LongCase{91, true, true}, LongCase{90, true, false},
          LongCase{100, false, false}})
        EXPECT_EQ(ToneTimeline::isLong(c.duration, c.sounding, unit), c.isLong)
            << c.duration << (c.sounding ? " sounding" : " ended");
    // A slower keyer moves the boundary of bars already drawn.
    EXPECT_FALSE(ToneTimeline::isLong(180, false, 100));
}

} // namespace
