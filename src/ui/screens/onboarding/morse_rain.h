#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>
#include <array>
#include <optional>

namespace tonikey::ui {

// How far the rain has drifted, in seconds of drift at full speed. It drifts while the learner
// is at the window and slows to rest a few seconds after the last input, so that a welcome left
// open draws nothing; the next input (or the window regaining the focus) sets it going again.
// Every change of speed is eased, so the lines never jump or stop dead.
class RainMotion {
public:
    static constexpr double restAfter = 3.0; // seconds without input before it slows down
    static constexpr double ease = 1.0;      // seconds from rest to full speed and back

    void nudge(double now);
    // Stops at once (the window lost the focus or was hidden) until the next nudge.
    void halt(double now);
    void advance(double now);

    double position() const { return position_; }
    // Whether another frame would show the lines elsewhere.
    bool moving(double now) const { return speed_ > 0 || target(now) > 0; }

private:
    double target(double now) const;

    double last_ = 0;
    double position_ = 0;
    double speed_ = 0;
    double lastInput_ = 0;
    bool halted_ = true;
};

// Which of the window's events show the learner at it. A mouse move to where the pointer already
// is, which the window is sent now and then while it draws, is no sign of anyone.
class RainInput {
public:
    // Where the pointer is when the rain starts watching: it may rest over the window already.
    void pointerAt(QPointF at) { pointer_ = at; }
    bool counts(const QEvent &event);

private:
    std::optional<QPointF> pointer_;
};

// The welcome screen's background: eight lines of Morse drifting from right to left. Each line
// is drawn once into a texture; every frame only moves the lines, so the whole layer costs eight
// textured quads.
class MorseRain : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)

public:
    static constexpr int lineCount = 8;

    struct Line {
        const char *text;
        double yFraction; // of the item's height
        double period;    // seconds for one pass
        double offset;    // seconds into its cycle at the start
        double opacity;   // within the layer
        bool blurred;
    };
    static const std::array<Line, lineCount> &lines();
    // Left edge of a line `lineWidth` wide at `seconds`, in an item `width` wide: from the right
    // edge until it has left at the left edge.
    static double lineX(const Line &line, double seconds, double width, double lineWidth);
    // The line as it is drawn, at `scale` device pixels per pixel.
    static QImage renderLine(const Line &line, qreal scale);

    explicit MorseRain(QQuickItem *parent = nullptr);

    bool running() const { return running_; }
    void setRunning(bool running);

signals:
    void runningChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    double now() const { return double(clock_.nsecsElapsed()) / 1e9; }
    void nudge();

    QElapsedTimer clock_;
    RainMotion motion_;
    RainInput input_;
    QPointer<QQuickWindow> filtered_;
    bool running_ = true;
    qreal textureScale_ = 0;
};

} // namespace tonikey::ui
