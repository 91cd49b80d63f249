#pragma once

#include "ui/tape/tape_sprites.h"

#include <QMetaObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace tonikey::audio {
class ToneTimeline;
}

namespace tonikey::ui {

// The drawing of the shared tone history: bars for tones, rising letters for keyed characters and
// the now line, redrawn on every frame of its window while something is on it and it is visible. It
// is a scene-graph item whose pictures are rendered once per device pixel ratio, so a frame only
// moves rectangles, whatever the ratio; it draws with the software renderer too.
class TapeCanvas : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double seconds READ seconds WRITE setSeconds NOTIFY secondsChanged)
    Q_PROPERTY(double keyerWpm READ keyerWpm WRITE setKeyerWpm NOTIFY keyerWpmChanged)

public:
    explicit TapeCanvas(QQuickItem *parent = nullptr);

    double seconds() const { return seconds_; }
    void setSeconds(double seconds);
    double keyerWpm() const { return keyerWpm_; }
    void setKeyerWpm(double wpm);

    // Without one, the provided services' timeline; without that an empty tape.
    void setTimeline(audio::ToneTimeline *timeline);
    // Tests and the screens tool hold time still.
    void setClock(std::function<double()> nowMs);

signals:
    void secondsChanged();
    void keyerWpmChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *data) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void followWindow(QQuickWindow *window);

    double seconds_ = 6;
    double keyerWpm_ = 15;
    QPointer<audio::ToneTimeline> timeline_;
    std::function<double()> clock_;
    // Used while the scene graph synchronises, when the GUI thread waits.
    TapeSprites sprites_;
    QMetaObject::Connection frames_;
    QMetaObject::Connection changes_;
    // Something was inside the visible span at the last frame, or the timeline has just changed.
    bool moving_ = true;
};

} // namespace tonikey::ui
