// From the keyer's `char` event (placed on the steady clock by the sample at which the audio
// thread produced it) to the swap of the first frame synchronised after the teleprinter changed.
// The paddle is pressed through the audio client, as the key handling does.
#include "support/bench_window.h"
#include "ui/screens/livre/livre_model.h"

#include <QGuiApplication>
#include <QtQml/QQmlExtensionPlugin>
#include <optional>

Q_IMPORT_QML_PLUGIN(TonikeyPlugin)

using namespace tonikey::bench;

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    BenchWindow bench({{"cw.settings.v1", R"({"onboarded":true,"myCall":"PY2XYZ","keyerWpm":20})"},
                       {"cw.route", R"({"screen":"livre"})"}});
    QQuickWindow *window = bench.open("char_to_screen");
    if (!window)
        return 1;
    auto *model = bench.screen<tonikey::ui::LivreModel>();
    if (!model) {
        std::fprintf(stderr, "char_to_screen: the free keying screen did not load\n");
        return 1;
    }
    auto &audio = bench.runtime().services().audio();
    audio.start();
    runFor(300);

    FrameStamps frames(window);

    std::optional<Clock::time_point> charAt;
    Clock::time_point handledAt;
    auto keyer = audio.onKeyer([&](const tonikey::audio::KeyerEvent &event) {
        if (event.kind == tonikey::audio::KeyerEvent::Kind::Char) {
            charAt = audio.timeOfSample(event.sample);
            handledAt = Clock::now();
        }
    });
    // The decoder may hear the event before or after the handler above; what counts is that its
    // output has grown.
    int countBefore = 0;
    bool seen = false;
    QObject::connect(model->decoder(), &tonikey::ui::LiveDecoder::changed, window, [&] {
        if (!seen && model->decoder()->count() > countBefore) {
            seen = true;
            frames.arm(); // the next synchronised frame holds the new character
        }
    });

    std::vector<double> delays, toHandler, toScreen;
    for (int i = 0; i < rounds; ++i) {
        charAt.reset();
        countBefore = model->decoder()->count();
        seen = false;
        audio.paddle('.', true);
        runFor(10);
        audio.paddle('.', false);
        const bool shownInTime = runUntil([&] { return seen; }, 3000) && frames.waitForSwap(3000);
        if (charAt && shownInTime) {
            const Clock::time_point shown = frames.swapped();
            delays.push_back(msBetween(*charAt, shown));
            toHandler.push_back(msBetween(*charAt, handledAt));
            toScreen.push_back(msBetween(handledAt, shown));
        }
        runFor(500); // past the word gap
    }
    keyer.reset();
    if (delays.empty()) {
        std::fprintf(stderr, "char_to_screen: no character reached the screen\n");
        return 1;
    }
    const auto at = quantile;
    std::printf("char event to frame on screen, %zu characters: median %.2f ms, p90 %.2f ms, "
                "max %.2f ms; of which event to the interface's handler median %.2f ms and "
                "handler to swapped frame median %.2f ms (driver %s, %d frames per buffer)\n",
                delays.size(), at(delays, 0.5), at(delays, 0.9), at(delays, 1.0),
                at(toHandler, 0.5), at(toScreen, 0.5), qPrintable(audio.driver()),
                audio.bufferFrames());
    return 0;
}
