#pragma once

#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace tonikey::ui {

// An on/off blink for carets and markers, stepped by a plain timer. A running Qt Quick animation
// (a QML Timer too) makes its window draw a frame on every vsync; this changes `lit` only at each
// toggle, so a blink costs two frames a second. It rests lit after `blinks` dark phases, or
// while it is not running (bind that to the window being active).
class Blinker : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)
    Q_PROPERTY(int interval READ interval WRITE setInterval NOTIFY intervalChanged)
    Q_PROPERTY(int blinks READ blinks WRITE setBlinks NOTIFY blinksChanged)
    Q_PROPERTY(bool lit READ lit NOTIFY litChanged)

public:
    explicit Blinker(QObject *parent = nullptr);

    bool running() const { return running_; }
    void setRunning(bool running);
    // Milliseconds of each phase, lit or dark.
    int interval() const { return timer_.interval(); }
    void setInterval(int ms);
    // Dark phases before it rests lit; 0 blinks for as long as it runs.
    int blinks() const { return blinks_; }
    void setBlinks(int blinks);
    bool lit() const { return lit_; }

    // Lit now, and the full count of blinks again (something new to point at).
    Q_INVOKABLE void restart();

    QTimer &timer() { return timer_; }

signals:
    void runningChanged();
    void intervalChanged();
    void blinksChanged();
    void litChanged();

private:
    void toggle();
    void setLit(bool lit);

    QTimer timer_;
    bool running_ = false;
    bool lit_ = true;
    int blinks_ = 0;
    int dark_ = 0; // dark phases so far
};

} // namespace tonikey::ui
