#pragma once

// Which paddle contacts are held, and the one place that changes it. Every change is passed on
// to the paddle sink (the audio client's paddle entry in the application), whose keyer does all
// timing.

#include "keying/binding.h"
#include "keying/key_time.h"

#include <QMetaObject>
#include <QObject>
#include <QString>
#include <array>
#include <functional>

namespace tonikey::keying {

inline constexpr char dotElement = '.';
inline constexpr char dashElement = '-';

// Elements, not keys: with swapPaddles on, holding the dotKey binding sets `dash`.
struct PaddleState {
    bool dot = false;
    bool dash = false;

    bool operator==(const PaddleState &) const = default;
};

// The three settings the key handling reads, taken afresh at every key event so that a changed
// binding applies to the very next key.
struct PaddleSettings {
    QString dotKey = QStringLiteral("KeyA");
    QString dashKey = QStringLiteral("KeyC");
    bool swapPaddles = false;
};

struct PaddleBinding {
    KeyBinding binding;
    char element;
};

// The first entry is dotKey, the second dashKey; swapPaddles exchanges their elements.
std::array<PaddleBinding, 2> paddleBindings(const PaddleSettings &settings);

class Paddles : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool dot READ dot NOTIFY stateChanged)
    Q_PROPERTY(bool dash READ dash NOTIFY stateChanged)
    Q_PROPERTY(bool captureMode READ captureMode WRITE setCaptureMode NOTIFY captureModeChanged)

public:
    using Sink = std::function<void(char element, bool down)>;
    // Also told when the change happened, so that the keyer can place it to the sample.
    using TimedSink = std::function<void(char element, bool down, KeyClock::time_point at)>;
    using Subscriber = std::function<void(const PaddleState &)>;

    explicit Paddles(Sink sink, QObject *parent = nullptr);
    explicit Paddles(TimedSink sink, QObject *parent = nullptr);

    PaddleState state() const { return m_state; }
    bool dot() const { return m_state.dot; }
    bool dash() const { return m_state.dash; }
    bool isHeld(char element) const;

    // Called after each change with the new state; disconnect the result to stop.
    QMetaObject::Connection subscribe(Subscriber subscriber);

    // Unknown elements and unchanged states are ignored; otherwise subscribers are told first,
    // then the sink. `at` is when the key event happened; changes that come from no key event
    // (a release on leaving the window) happen now.
    void setPaddleState(char element, bool down, KeyClock::time_point at = KeyClock::now());
    Q_INVOKABLE void releasePaddles();

    bool captureMode() const { return m_captureMode; }
    // While a key capture listens no key press may key; turning it on also lets both paddles go.
    void setCaptureMode(bool on);

signals:
    void stateChanged();
    void captureModeChanged();

private:
    TimedSink m_sink;
    PaddleState m_state;
    bool m_captureMode = false;
};

} // namespace tonikey::keying
