#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <array>

namespace tonikey::ui {

// The welcome screen's background: eight lines of Morse drifting endlessly from right to left.
// Each line is drawn once into a texture; every frame only moves the lines, so the whole layer
// costs eight textured quads.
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

private:
    double seconds() const;

    QElapsedTimer clock_;
    double runSeconds_ = 0; // drifted before the last pause
    bool running_ = true;
    qreal textureScale_ = 0;
};

} // namespace tonikey::ui
