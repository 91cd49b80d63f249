// Koch copy: from "Iniciar cópia" (the model's start, as the button and the Enter key call it) to
// the moment the audio thread renders the first tone sample of the copy, placed on the steady
// clock by the sample position the processor reports.
#include "support/bench_window.h"
#include "ui/screens/koch/koch_model.h"

#include <QGuiApplication>
#include <QtQml/QQmlExtensionPlugin>
#include <optional>

Q_IMPORT_QML_PLUGIN(TonikeyPlugin)

using namespace tonikey::bench;

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    BenchWindow bench({{"cw.settings.v1", R"({"onboarded":true,"myCall":"PY2XYZ"})"},
                       {"cw.route", R"({"screen":"koch"})"}});
    if (!bench.open("koch_first_tone"))
        return 1;
    auto &runtime = bench.runtime();
    auto *model = bench.screen<tonikey::ui::KochModel>();
    if (!model) {
        std::fprintf(stderr, "koch_first_tone: the Koch screen did not load\n");
        return 1;
    }
    auto &audio = runtime.services().audio();
    audio.start(); // the first key or pointer press of the run has opened the device
    runFor(500);

    std::optional<Clock::time_point> firstTone;
    auto subscription = audio.subscribe([&](const tonikey::audio::OutMessage &m) {
        if (m.type == tonikey::audio::OutMessage::Type::Tone && m.on && !firstTone)
            firstTone = audio.timeOfSample(m.sample);
    });
    std::vector<double> delays;
    for (int i = 0; i < rounds; ++i) {
        firstTone.reset();
        const Clock::time_point begin = Clock::now();
        model->start();
        if (runUntil([&] { return firstTone.has_value(); }, 3000))
            delays.push_back(msBetween(begin, *firstTone));
        model->grade(); // stops the sound; back to a copy on the next round
        runFor(400);
    }
    subscription.reset();
    std::printf("Koch \"Iniciar cópia\" to the first tone sample, %zu rounds: median %.2f ms, "
                "p90 %.2f ms, max %.2f ms (driver %s, %d frames per buffer, %d Hz)\n",
                delays.size(), quantile(delays, 0.5), quantile(delays, 0.9), quantile(delays, 1.0),
                qPrintable(audio.driver()), audio.bufferFrames(), audio.sampleRate());
    return delays.empty() ? 1 : 0;
}
