// The straight key in the real window: C and Q hand-keyed on the dot key with real X key events,
// each key held and let go by the audio thread's rendered sample position, never by the wall
// clock. The recording's tones follow the key, the decoder shows "CQ", the tape
// labels both letters and the spacing panel measures the letter gap.
#include "audio/engine/tone_processor.h"
#include "support/live_window.h"
#include "support/tone_runs.h"
#include "ui/keyed/spacing_model.h"
#include "ui/screens/livre/livre_model.h"

#include <QtQml/QQmlExtensionPlugin>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

Q_IMPORT_QML_PLUGIN(TonikeyPlugin)

namespace {

using tonikey::audio::KeyerEvent;
using tonikey::audio::OutMessage;
using tonikey::test::waitUntil;

constexpr int waitMs = 10000; // only guards against a hang

// Holds and releases the dot key for whole units of rendered audio, from the KeyDown and KeyUp
// samples the audio thread reports.
class HandKey {
public:
    HandKey(tonikey::test::XKeys &keys, tonikey::audio::AudioClient &audio, double unit)
        : keys_(keys), audio_(audio), unit_(unit) {
        subscription_ = audio.subscribe([this](const OutMessage &m) {
            if (m.type != OutMessage::Type::Keyer)
                return;
            if (m.event.kind == KeyerEvent::Kind::KeyDown)
                downs.push_back(m.event.sample);
            else if (m.event.kind == KeyerEvent::Kind::KeyUp)
                ups.push_back(m.event.sample);
        });
    }

    // '.' about one unit, '-' about three, one unit of silence between them and five after the
    // character, which the settings close after four. A key reaches the audio thread some time
    // after it is sent, a long time on a loaded machine: marks are let go early, which the
    // delivery adds back, and the wide gaps leave room for a late key-down.
    bool character(const char *pattern) {
        for (const char *p = pattern; *p; ++p) {
            if (p != pattern && !rest(1))
                return false;
            if (!mark(*p == '-' ? 2.5 : 0.5))
                return false;
        }
        return rest(5);
    }

    // What the key did, in units: the marks and the spaces between them.
    std::string timing() const {
        std::string out;
        for (std::size_t i = 0; i < downs.size() && i < ups.size(); ++i) {
            if (i > 0)
                out += " _" + std::to_string(double(downs[i] - ups[i - 1]) / unit_) + " ";
            out += std::to_string(double(ups[i] - downs[i]) / unit_);
        }
        return out;
    }

    std::vector<std::uint64_t> downs;
    std::vector<std::uint64_t> ups;

private:
    bool renderedPast(double from, double units) {
        const auto target = static_cast<std::uint64_t>(from + units * unit_);
        return waitUntil([&] { return audio_.renderedPosition().value_or(0) >= target; }, waitMs);
    }
    bool mark(double units) {
        const std::size_t n = downs.size();
        keys_.send("keydown a");
        if (!waitUntil([&] { return downs.size() > n; }, waitMs) ||
            !renderedPast(double(downs.back()), units))
            return false;
        keys_.send("keyup a");
        return waitUntil([&] { return ups.size() > n; }, waitMs);
    }
    bool rest(double units) { return renderedPast(double(ups.back()), units); }

    tonikey::test::XKeys &keys_;
    tonikey::audio::AudioClient &audio_;
    double unit_;
    tonikey::base::Subscription subscription_;
};

TEST(LivreStraightKey, HandKeyedCqSoundsAsKeyedAndDecodesOnTheScreen) {
    tonikey::test::LiveWindow live(
        {{"cw.settings.v1",
          R"({"onboarded":true,"myCall":"PY2XYZ","mode":"S","keyerWpm":5,"charGapUnits":4,"wordGapUnits":8})"},
         {"cw.route", R"({"screen":"livre"})"}});
    const QString failure = live.open();
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    auto *model = live.screen<tonikey::ui::LivreModel>();
    ASSERT_NE(model, nullptr) << "the free keying screen is not shown";
    auto *spacing = live.window()->findChild<tonikey::ui::SpacingModel *>();
    ASSERT_NE(spacing, nullptr) << "the spacing panel is not shown";
    auto &runtime = live.runtime();
    auto &audio = live.audio();
    const int rate = audio.sampleRate();
    ASSERT_GT(rate, 0);

    HandKey hand(live.keys(), audio, 1.2 / 5 * rate);
    ASSERT_TRUE(hand.character("-.-.")) << "C was not keyed through";
    ASSERT_TRUE(hand.character("--.-")) << "Q was not keyed through";

    ASSERT_TRUE(waitUntil([&] { return model->decoder()->text().trimmed() == QLatin1String("CQ"); },
                          waitMs))
        << "the teleprinter shows \"" << model->decoder()->text().toStdString()
        << "\" for the timing " << hand.timing();
    EXPECT_TRUE(model->decoder()->pending().isEmpty());
    QStringList labels;
    for (const auto &label : runtime.services().timeline().labels())
        labels << label.ch;
    EXPECT_EQ(labels, (QStringList{"C", "Q"}));
    EXPECT_EQ(runtime.services().timeline().tones().size(), 8u);
    // One letter gap, in units of the speed the decoder has learned from this hand (whose marks
    // run a little short): between the character and the word thresholds.
    EXPECT_EQ(spacing->letterCount(), 1);
    EXPECT_GE(spacing->stats().letters().mean, 4.0) << hand.timing();
    EXPECT_LT(spacing->stats().letters().mean, 8.0) << hand.timing();

    // The recording holds the eight marks, each exactly as long as the key was down. Outside a
    // tone the signal is exactly zero: a mark sounds from its KeyDown sample until the fade that
    // begins on its KeyUp sample has run its full ramp down to zero. (Half-amplitude crossings
    // of the envelope depend on where in the sine's cycle an edge falls, by several samples, now
    // that edges fall on any sample.)
    ASSERT_EQ(hand.downs.size(), 8u);
    ASSERT_EQ(hand.ups.size(), 8u);
    const auto recorded = tonikey::test::readFirstChannel(live.recording().toStdString(), 2);
    const auto fade =
        static_cast<std::size_t>(std::lround(tonikey::audio::ToneProcessor::rampSeconds * rate));
    std::vector<std::size_t> tones;
    std::size_t sounding = 0;
    for (const double v : recorded) {
        if (v != 0.0) {
            ++sounding;
        } else if (sounding > 0) {
            tones.push_back(sounding - (fade - 1));
            sounding = 0;
        }
    }
    ASSERT_EQ(tones.size(), 8u);
    // Within half a millisecond: the engine's own tests hold the edges to the sample.
    for (std::size_t i = 0; i < tones.size(); ++i)
        EXPECT_NEAR(double(tones[i]), double(hand.ups[i] - hand.downs[i]), 0.0005 * rate)
            << "mark " << i;
}

} // namespace
