#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <functional>

class QQuickWindow;

namespace tonikey::app {

// Qt Quick (before 6.8) keeps, per pointing device, the list of the pointer handlers an event
// reached, and empties it only when a pointer event is delivered. The hover it delivers again
// after every frame, for a pointer at rest over a scene that moves, adds each HoverHandler under
// the pointer to that list and never empties it: while the learner keys with the mouse still,
// memory grows with every frame. A mouse move empties the list; so, while frames are drawn, this
// sends the window a move to where the pointer already is, every few seconds, when the pointer
// is inside the window and no button is held. Nothing happens while no frame is drawn.
class HoverTrim : public QObject {
public:
    static constexpr qint64 intervalMs = 5000;

    // `nowMs`: a monotonic clock in milliseconds; tests move time by hand.
    explicit HoverTrim(QQuickWindow &window, std::function<qint64()> nowMs = {});

    // What a swapped frame leads to; true when a move was sent.
    bool afterFrame();

private:
    qint64 now() const;

    QPointer<QQuickWindow> window_;
    std::function<qint64()> nowMs_;
    QElapsedTimer clock_;
    qint64 lastMs_ = 0;
};

} // namespace tonikey::app
