#pragma once

// What the measuring programs of the real window share: a fresh learner profile in a temporary
// folder with the runtime on it, the event-loop and clock helpers, and the stamps of the frame
// that shows a change.

#include "app/runtime.h"
#include "state/sqlite_storage.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace tonikey::bench {

using Clock = std::chrono::steady_clock;

inline void runFor(int ms) {
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(500);
    }
}

// Runs the event loop until `done` holds or the time is up; says whether it held.
template <typename Predicate> bool runUntil(Predicate done, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

inline double msBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

inline double quantile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::size_t(q * double(v.size() - 1))];
}

// The real window on a profile holding `records` (storage key, JSON text). Unless SDL_AUDIODRIVER
// is set, the sound goes to `audioDriver`; the disk driver writes it into the profile's folder.
class BenchWindow {
public:
    BenchWindow(std::initializer_list<std::pair<const char *, QByteArray>> records,
                const char *audioDriver = "disk") {
        {
            auto storage = state::SqliteStorage::open(dir_.filePath("storage.sqlite3"));
            for (const auto &[key, text] : records)
                storage->set(QString::fromLatin1(key), text);
        }
        if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) {
            qputenv("SDL_AUDIODRIVER", audioDriver);
            qputenv("SDL_DISKAUDIOFILE", dir_.filePath("out.raw").toLocal8Bit());
        }
        runtime_ = std::make_unique<app::Runtime>(dir_.path());
    }

    // Loads and shows the window; null, said on stderr under `tool`'s name, when it did not load.
    QQuickWindow *open(const char *tool) {
        window_ = runtime_->load();
        if (!window_) {
            std::fprintf(stderr, "%s: the window did not load\n", tool);
            return nullptr;
        }
        runtime_->show();
        return window_;
    }

    // The view model of the screen shown, once it is built (between the first frames); null
    // when it is not there within `timeoutMs`.
    template <typename Model> Model *screen(int timeoutMs = 5000) {
        Model *model = nullptr;
        runUntil([&] { return (model = window_->findChild<Model *>()) != nullptr; }, timeoutMs);
        return model;
    }

    app::Runtime &runtime() { return *runtime_; }
    QQuickWindow *window() const { return window_; }

private:
    QTemporaryDir dir_;
    std::unique_ptr<app::Runtime> runtime_;
    QQuickWindow *window_ = nullptr;
};

// Stamps the first frame synchronised after arm(): when its synchronisation began and ended,
// and when it was swapped. The stamps are taken on the render thread.
class FrameStamps {
public:
    explicit FrameStamps(QQuickWindow *window) {
        QObject::connect(
            window, &QQuickWindow::beforeSynchronizing, window,
            [this] {
                int expected = Armed;
                if (stage_.compare_exchange_strong(expected, Syncing))
                    syncStart_ = now();
            },
            Qt::DirectConnection);
        QObject::connect(
            window, &QQuickWindow::afterSynchronizing, window,
            [this] {
                int expected = Syncing;
                if (stage_.compare_exchange_strong(expected, Rendering))
                    syncEnd_ = now();
            },
            Qt::DirectConnection);
        QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [this] {
                if (stage_.load() == Rendering) {
                    swapped_ = now();
                    stage_ = Done;
                }
            },
            Qt::DirectConnection);
    }

    // The next frame to synchronise is the one stamped.
    void arm() { stage_ = Armed; }
    // Runs the event loop until the armed frame was swapped; false when it was not within
    // `timeoutMs`.
    bool waitForSwap(int timeoutMs = 5000) {
        return runUntil([this] { return stage_.load() == Done; }, timeoutMs);
    }

    Clock::time_point syncStart() const { return at(syncStart_); }
    Clock::time_point syncEnd() const { return at(syncEnd_); }
    Clock::time_point swapped() const { return at(swapped_); }

private:
    enum Stage { Idle, Armed, Syncing, Rendering, Done };
    static Clock::rep now() { return Clock::now().time_since_epoch().count(); }
    static Clock::time_point at(const std::atomic<Clock::rep> &rep) {
        return Clock::time_point(Clock::duration(rep.load()));
    }

    std::atomic<int> stage_{Idle};
    std::atomic<Clock::rep> syncStart_{0}, syncEnd_{0}, swapped_{0};
};

} // namespace tonikey::bench
