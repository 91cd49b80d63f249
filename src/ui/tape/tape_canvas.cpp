#include "ui/tape/tape_canvas.h"

#include "audio/tone_timeline.h"
#include "ui/keyed/keying_services.h"
#include "ui/tape/tape_layout.h"
#include "ui/tape/tape_node.h"

#include <QQuickWindow>
#include <cmath>

namespace tonikey::ui {

TapeCanvas::TapeCanvas(QQuickItem *parent) : QQuickItem(parent) {
    setFlag(ItemHasContents);
    if (auto *services = KeyingServices::provided())
        setTimeline(services->timeline());
}

void TapeCanvas::setSeconds(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0 || seconds == seconds_)
        return;
    seconds_ = seconds;
    emit secondsChanged();
    update();
}

void TapeCanvas::setKeyerWpm(double wpm) {
    if (!std::isfinite(wpm) || wpm <= 0 || wpm == keyerWpm_)
        return;
    keyerWpm_ = wpm;
    emit keyerWpmChanged();
    update();
}

void TapeCanvas::setTimeline(audio::ToneTimeline *timeline) {
    disconnect(changes_);
    timeline_ = timeline;
    if (timeline)
        changes_ = connect(timeline, &audio::ToneTimeline::changed, this, [this] {
            moving_ = true;
            update();
        });
    update();
}

void TapeCanvas::setClock(std::function<double()> nowMs) {
    clock_ = std::move(nowMs);
    update();
}

void TapeCanvas::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

void TapeCanvas::itemChange(ItemChange change, const ItemChangeData &value) {
    if (change == ItemSceneChange)
        followWindow(value.window);
    if (change == ItemVisibleHasChanged && value.boolValue)
        update();
    QQuickItem::itemChange(change, value);
}

// Each swapped frame asks for the next while something is on the tape and it is shown, so it
// scrolls at the display's rate, and an empty, hidden or removed tape asks for no frames at all.
void TapeCanvas::followWindow(QQuickWindow *window) {
    disconnect(frames_);
    if (window)
        frames_ = connect(window, &QQuickWindow::frameSwapped, this, [this] {
            if (moving_ && isVisible() && width() > 0 && height() > 0)
                update();
        });
}

QSGNode *TapeCanvas::updatePaintNode(QSGNode *old, UpdatePaintNodeData *) {
    const QSizeF size(width(), height());
    if (size.isEmpty() || !window()) {
        delete old;
        return nullptr;
    }
    static const std::deque<audio::ToneTimeline::Tone> noTones;
    static const std::deque<audio::ToneTimeline::Label> noLabels;
    const TapeView view{size, clock_ ? clock_() : audio::ToneTimeline::nowMs(), seconds_,
                        keyerWpm_};
    const TapeLayout layout = layoutTape(view, timeline_ ? timeline_->tones() : noTones,
                                         timeline_ ? timeline_->labels() : noLabels);
    // The GUI thread waits while this runs, so the flag is read after the frame is shown.
    moving_ = !layout.bars.empty() || !layout.letters.empty();
    auto *node = static_cast<TapeNode *>(old);
    if (!node)
        node = new TapeNode(window());
    node->update(sprites_, layout, size, window()->effectiveDevicePixelRatio());
    return node;
}

} // namespace tonikey::ui
