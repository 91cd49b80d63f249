// Koch copy: from "Iniciar cópia" (the model's start, as the button and the Enter key call it) to
// the moment the audio thread renders the first tone sample of the copy, placed on the steady
// clock by the sample position the processor reports.
#include "app/runtime.h"
#include "state/sqlite_storage.h"
#include "ui/screens/koch/koch_model.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QThread>
#include <QtQml/QQmlExtensionPlugin>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

Q_IMPORT_QML_PLUGIN(TonikeyPlugin)

namespace {
using Clock = std::chrono::steady_clock;

void runFor(int ms) {
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(500);
    }
}

double quantile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::size_t(q * double(v.size() - 1))];
}
} // namespace

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    QTemporaryDir dir;
    {
        auto storage = tonikey::state::SqliteStorage::open(dir.filePath("storage.sqlite3"));
        storage->set("cw.settings.v1", R"({"onboarded":true,"myCall":"PY2XYZ"})");
        storage->set("cw.route", R"({"screen":"koch"})");
    }
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) {
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", dir.filePath("out.raw").toLocal8Bit());
    }
    tonikey::app::Runtime runtime(dir.path());
    QQuickWindow *window = runtime.load();
    if (!window)
        return 1;
    runtime.show();
    tonikey::ui::KochModel *model = nullptr;
    QDeadlineTimer loading(5000);
    while (!(model = window->findChild<tonikey::ui::KochModel *>()) && !loading.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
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
        QDeadlineTimer deadline(3000);
        while (!firstTone && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        if (firstTone)
            delays.push_back(std::chrono::duration<double, std::milli>(*firstTone - begin).count());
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
