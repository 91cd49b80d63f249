#pragma once

#include "ui/tape/tape_layout.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <array>
#include <cstddef>
#include <vector>

class QPainter;

namespace tonikey::ui {

// One stretch of a sprite drawn into a rectangle; `source` is in the sprite's device pixels.
struct SpritePiece {
    QRectF target;
    QRectF source;
};

// Where a bar's sprite goes: its two ends, and between them, when the bar is long enough, one
// column of the sprite stretched.
struct BarPieces {
    std::array<SpritePiece, 3> pieces;
    std::size_t count = 0;
};

// The pictures a Tape is made of, rendered once at a device pixel ratio and kept: glows are
// blurred here, so drawing a frame only places images. Changing the ratio drops them all.
class TapeSprites {
public:
    TapeSprites();

    struct Bar {
        QImage image; // a long capsule's glow, cut into ends and a stretched middle
        double pad = 0;
    };
    // The glow of a bar alone, or with the bar itself over it; the pieces of both line up.
    const Bar &barGlow(bool longTone, bool sounding, qreal dpr);
    const Bar &barWithGlow(bool longTone, bool sounding, qreal dpr);
    static BarPieces barPieces(const TapeBar &bar, const Bar &sprite, qreal dpr);
    // The bar itself, with rounded ends, in its colour.
    static void drawBarShape(QPainter &p, const QRectF &rect, bool longTone, bool sounding);

    // A bar narrower than its rounded ends has a smaller radius, so it cannot be cut from the
    // capsule: it gets its own picture, per quarter device pixel of width, drawn over its glow
    // into the bar's rectangle grown by `narrowMargin`.
    static bool isNarrow(const TapeBar &bar);
    static constexpr double narrowMargin = 1;
    const QImage &narrowBar(const TapeBar &bar, qreal dpr);

    struct Letter {
        QImage image;   // the letter in warm white over its amber glow
        QPointF anchor; // the text's baseline centre within the image, in logical pixels
    };
    const Letter &letter(const QString &ch, qreal dpr);

    // The fixed layers for one size: under the tones the gradient, grid and baseline; over them
    // the now line, inner shadow, edge fades and border.
    struct Frame {
        QImage under;
        QImage over;
        // Rectangles of `over`, in its pixels, that hold all of what it draws: the middle of the
        // tape stays clear, and need not be blended at every frame.
        std::vector<QRect> overParts;
        quint64 serial = 0; // a new one for every frame painted anew
    };
    // `known` is the serial of the frame the caller already holds as textures: a frame whose
    // pictures were let go is painted again for any other caller.
    const Frame &frame(const TapeLayout &layout, QSizeF size, qreal dpr, quint64 known = 0);
    // Lets go of the frame's two pictures, once they have been made textures (which keep their
    // own copies until uploaded); the frame keeps its serial and parts until it is painted anew.
    void releaseFramePictures();

private:
    void useRatio(qreal dpr);
    const Bar &bar(bool longTone, bool sounding, bool withShape, qreal dpr);

    QFont letterFont_;
    qreal dpr_ = 0;
    QHash<int, Bar> bars_;
    QHash<int, QImage> narrowBars_;
    QHash<QString, Letter> letters_;
    Frame frame_;
    quint64 frameSerial_ = 0;
    QSizeF frameSize_;
    double frameNowX_ = -1;
    double frameBaseline_ = -1;
};

} // namespace tonikey::ui
