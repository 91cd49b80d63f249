// From the keyer's `char` event (placed on the steady clock by the sample at which the audio
// thread produced it) to the swap of the first frame synchronised after the teleprinter changed.
// The paddle is pressed through the audio client, as the key handling does.
#include "app/runtime.h"
#include "state/sqlite_storage.h"
#include "ui/screens/livre/livre_model.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QThread>
#include <QtQml/QQmlExtensionPlugin>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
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

double msBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}
} // namespace

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    QTemporaryDir dir;
    {
        auto storage = tonikey::state::SqliteStorage::open(dir.filePath("storage.sqlite3"));
        storage->set("cw.settings.v1", R"({"onboarded":true,"myCall":"PY2XYZ","keyerWpm":20})");
        storage->set("cw.route", R"({"screen":"livre"})");
    }
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) {
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", dir.filePath("out.raw").toLocal8Bit());
    }
    tonikey::app::Runtime runtime(dir.path());
    QQuickWindow *window = runtime.load();
    if (!window) {
        std::fprintf(stderr, "char_to_screen: the window did not load\n");
        return 1;
    }
    runtime.show();
    runFor(1000); // the screen is built between the first frames
    auto *model = window->findChild<tonikey::ui::LivreModel *>();
    if (!model) {
        std::fprintf(stderr, "char_to_screen: the free keying screen did not load\n");
        return 1;
    }
    auto &audio = runtime.services().audio();
    audio.start();
    runFor(300);

    std::atomic<bool> waitingForSync{false};
    std::atomic<bool> waitingForSwap{false};
    std::atomic<Clock::rep> swapped{0};
    QObject::connect(
        window, &QQuickWindow::afterSynchronizing, window,
        [&] {
            if (waitingForSync.exchange(false))
                waitingForSwap = true;
        },
        Qt::DirectConnection);
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [&] {
            if (waitingForSwap.exchange(false))
                swapped = Clock::now().time_since_epoch().count();
        },
        Qt::DirectConnection);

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
            waitingForSync = true; // the next synchronised frame holds the new character
        }
    });

    std::vector<double> delays, toHandler, toScreen;
    for (int i = 0; i < rounds; ++i) {
        charAt.reset();
        swapped = 0;
        countBefore = model->decoder()->count();
        seen = false;
        audio.paddle('.', true);
        runFor(10);
        audio.paddle('.', false);
        QDeadlineTimer deadline(3000);
        while (swapped.load() == 0 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        if (charAt && swapped.load() != 0) {
            const Clock::time_point shown{Clock::duration(swapped.load())};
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
    const auto at = [](std::vector<double> v, double q) {
        std::sort(v.begin(), v.end());
        return v[std::size_t(q * double(v.size() - 1))];
    };
    std::printf("char event to frame on screen, %zu characters: median %.2f ms, p90 %.2f ms, "
                "max %.2f ms; of which event to the interface's handler median %.2f ms and "
                "handler to swapped frame median %.2f ms (driver %s, %d frames per buffer)\n",
                delays.size(), at(delays, 0.5), at(delays, 0.9), at(delays, 1.0),
                at(toHandler, 0.5), at(toScreen, 0.5), qPrintable(audio.driver()),
                audio.bufferFrames());
    return 0;
}
