#pragma once

// The real window of a learner profile under Xvfb, keyed with real X key events and heard through
// SDL's disk driver, for the tests that go through a screen as the learner would.

#include "app/runtime.h"
#include "state/sqlite_storage.h"
#include "support/wait_until.h"

#include <QByteArray>
#include <QProcess>
#include <QQuickWindow>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <initializer_list>
#include <memory>
#include <utility>

namespace tonikey::test {

// Real X key events through one xdotool reading commands as they are written.
class XKeys {
public:
    XKeys() {
        xdotool_.start("xdotool", {"-"});
        started_ = xdotool_.waitForStarted();
    }
    ~XKeys() {
        xdotool_.closeWriteChannel();
        xdotool_.waitForFinished(5000);
    }
    XKeys(const XKeys &) = delete;
    XKeys &operator=(const XKeys &) = delete;

    bool started() const { return started_; }
    void send(const QString &line) {
        xdotool_.write((line + '\n').toLatin1());
        xdotool_.waitForBytesWritten(1000);
    }

private:
    QProcess xdotool_;
    bool started_ = false;
};

// A profile in a temporary folder holding `records` (storage key, JSON text), and the real window
// and session on it; the sound goes to out.raw in the same folder.
class LiveWindow {
public:
    explicit LiveWindow(std::initializer_list<std::pair<const char *, const char *>> records) {
        auto storage = state::SqliteStorage::open(database());
        if (storage) {
            for (const auto &[key, text] : records)
                storage->set(QString::fromLatin1(key), QByteArray(text));
        }
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", recording().toLocal8Bit());
        // SDL's disk driver paces itself by whole milliseconds per buffer: 480 frames at 48 kHz
        // are exactly 10 ms, so elements last about as long as they sound.
        audio::AudioDevice::Options options;
        options.requestedFrames = 480;
        audio_ = std::make_unique<audio::AudioClient>(options, nullptr);
        runtime_ = std::make_unique<app::Runtime>(dir_.path(), audio_.get());
    }

    // Loads and shows the window, gives it the keyboard and starts the audio with a first key
    // press, as the learner's first press does. Empty when all went well, else what did not.
    QString open() {
        if (!dir_.isValid())
            return QStringLiteral("no temporary folder");
        QString error;
        window_ = runtime_->load(&error);
        if (!window_)
            return QStringLiteral("the window did not load: ") + error;
        if (const auto failure = runtime_->show())
            return QStringLiteral("the window did not show: ") + *failure;
        if (!QTest::qWaitForWindowExposed(window_))
            return QStringLiteral("the window was not exposed");
        QProcess focus;
        focus.start("xdotool", {"windowfocus", "--sync", QString::number(window_->winId())});
        if (!focus.waitForFinished(10000) || !waitUntil([&] { return window_->isActive(); }, 5000))
            return QStringLiteral("the window did not get the keyboard");
        if (!keys_.started())
            return QStringLiteral("xdotool did not start");
        keys_.send(QStringLiteral("key shift"));
        if (!waitUntil([&] { return audio_->running(); }, 10000))
            return QStringLiteral("the first key press did not start the audio");
        return {};
    }

    // The view model of the screen shown, once it is built (between the first frames); null
    // when it is not there within `timeoutMs`.
    template <typename Model> Model *screen(int timeoutMs = 10000) {
        Model *model = nullptr;
        waitUntil([&] { return (model = window_->findChild<Model *>()) != nullptr; }, timeoutMs);
        return model;
    }

    QString database() const { return dir_.filePath(QStringLiteral("storage.sqlite3")); }
    QString recording() const { return dir_.filePath(QStringLiteral("out.raw")); }
    app::Runtime &runtime() { return *runtime_; }
    audio::AudioClient &audio() { return *audio_; }
    QQuickWindow *window() const { return window_; }
    XKeys &keys() { return keys_; }

private:
    QTemporaryDir dir_;
    std::unique_ptr<audio::AudioClient> audio_;
    std::unique_ptr<app::Runtime> runtime_;
    QQuickWindow *window_ = nullptr;
    XKeys keys_;
};

} // namespace tonikey::test
