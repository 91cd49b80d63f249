// The spacing panel's figures from scripted keyer messages with known gaps, with the iambic keyer
// and with the straight key.
#include "audio/engine/iambic_keyer.h"
#include "support/keying_rig.h"
#include "ui/keyed/spacing_model.h"

#include <gtest/gtest.h>

namespace tonikey::ui {
namespace {

using audio::KeyerEvent;
using audio::OutMessage;
using Kind = KeyerEvent::Kind;

OutMessage keyer(Kind kind, std::uint64_t sample, char element = '.') {
    OutMessage m = OutMessage::at(OutMessage::Type::Keyer, sample);
    m.event = {kind, element, sample};
    return m;
}

// The default speed, 15 wpm, at the 48 kHz assumed without a device: 3840 samples a unit.
constexpr double unit = 3840;

// Dots, each a character, whose silences after them are `gaps` units; a char event two units
// into each silence and a word event five units in.
void keyDots(SpacingModel &model, std::initializer_list<double> gaps) {
    double at = 48000;
    for (const double gap : gaps) {
        model.handle(keyer(Kind::Element, std::uint64_t(at)));
        at += unit;
        model.handle(keyer(Kind::Char, std::uint64_t(at + 2 * unit)));
        if (gap >= 5)
            model.handle(keyer(Kind::Word, std::uint64_t(at + 5 * unit)));
        at += gap * unit;
    }
    model.handle(keyer(Kind::Element, std::uint64_t(at)));
}

TEST(SpacingModel, KeyerGapsShowAgainstTheStandard) {
    test::Rig rig(false);
    ASSERT_EQ(audio::IambicKeyer::unitSamplesFor(rig.services->settings().keyerWpm, 48000), unit);
    SpacingModel model(rig.services.get(), nullptr);
    EXPECT_EQ(model.letterLine(), "Espaço entre letras: — (ideal 3)");
    EXPECT_EQ(model.letterMean(), "—");

    keyDots(model, {2.4, 2.5, 2.3, 6.9, 2.4, 7.1, 7.0});
    EXPECT_EQ(model.letterCount(), 4);
    EXPECT_EQ(model.letterLine(), "Espaço entre letras: 2,4 unidades (ideal 3) · firme");
    EXPECT_EQ(model.letterLeaning(), SpacingModel::Short);
    EXPECT_EQ(model.wordLine(), "Espaço entre palavras: 7,0 unidades (ideal 7) · firme");
    EXPECT_EQ(model.wordLeaning(), SpacingModel::OnTarget);
    EXPECT_EQ(model.gaps()->count(), 7);
    EXPECT_TRUE(model.gaps()->row<SpacingGapRow>(3).word);
    EXPECT_NEAR(model.gaps()->row<SpacingGapRow>(3).units, 6.9, 1e-3);
}

TEST(SpacingModel, SteadinessFollowsTheSpread) {
    struct Case {
        std::initializer_list<double> gaps;
        SpacingModel::Steadiness steadiness;
    };
    const Case cases[] = {
        {{3.0, 3.2}, SpacingModel::Unknown}, // two gaps say nothing yet
        {{3.0, 3.2, 2.8, 3.1}, SpacingModel::Steady},
        {{2.5, 3.5, 2.6, 3.4}, SpacingModel::Wavering},
        {{2.1, 4.2, 2.2, 4.4}, SpacingModel::Irregular},
    };
    for (const Case &c : cases) {
        test::Rig rig(false);
        SpacingModel model(rig.services.get(), nullptr);
        keyDots(model, c.gaps);
        EXPECT_EQ(model.letterSteadiness(), c.steadiness) << model.letterLine().toStdString();
    }
}

// With the straight key the mark ends at its key-up and the unit is the learner's own.
TEST(SpacingModel, StraightKeyMarksEndAtTheirKeyUp) {
    test::Rig rig(false);
    rig.services->updateSettings([](state::Settings &s) { s.mode = QStringLiteral("S"); });
    SpacingModel model(rig.services.get(), nullptr);
    // A long dash (five units), then a dot three units after its real end.
    model.handle(keyer(Kind::KeyDown, 10000));
    model.handle(keyer(Kind::KeyUp, 10000 + 5 * 3840));
    model.handle(keyer(Kind::Element, 10000, '-'));
    model.handle(keyer(Kind::Char, 40000));
    model.handle(keyer(Kind::KeyDown, 10000 + 8 * 3840));
    model.handle(keyer(Kind::KeyUp, 10000 + 9 * 3840));
    model.handle(keyer(Kind::Element, 10000 + 8 * 3840));
    EXPECT_EQ(model.letterCount(), 1);
    EXPECT_EQ(model.letterMean(), "3,0");
}

} // namespace
} // namespace tonikey::ui
