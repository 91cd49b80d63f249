#include "keying/paddles.h"

#include <utility>

namespace tonikey::keying {

std::array<PaddleBinding, 2> paddleBindings(const PaddleSettings &settings) {
    const bool swap = settings.swapPaddles;
    return {PaddleBinding{parseBinding(settings.dotKey), swap ? dashElement : dotElement},
            PaddleBinding{parseBinding(settings.dashKey), swap ? dotElement : dashElement}};
}

Paddles::Paddles(Sink sink, QObject *parent) : QObject(parent) {
    if (sink)
        m_sink = [sink = std::move(sink)](char element, bool down, KeyClock::time_point) {
            sink(element, down);
        };
}

Paddles::Paddles(TimedSink sink, QObject *parent) : QObject(parent), m_sink(std::move(sink)) {}

bool Paddles::isHeld(char element) const {
    if (element == dotElement)
        return m_state.dot;
    if (element == dashElement)
        return m_state.dash;
    return false;
}

QMetaObject::Connection Paddles::subscribe(Subscriber subscriber) {
    return connect(this, &Paddles::stateChanged, this,
                   [this, subscriber = std::move(subscriber)] { subscriber(m_state); });
}

void Paddles::setPaddleState(char element, bool down, KeyClock::time_point at) {
    if (element != dotElement && element != dashElement)
        return;
    if (isHeld(element) == down)
        return;
    PaddleState next = m_state;
    (element == dotElement ? next.dot : next.dash) = down;
    m_state = next;
    emit stateChanged();
    if (m_sink)
        m_sink(element, down, at);
}

void Paddles::releasePaddles() {
    setPaddleState(dotElement, false);
    setPaddleState(dashElement, false);
}

void Paddles::setCaptureMode(bool on) {
    if (on)
        releasePaddles();
    if (m_captureMode == on)
        return;
    m_captureMode = on;
    emit captureModeChanged();
}

} // namespace tonikey::keying
