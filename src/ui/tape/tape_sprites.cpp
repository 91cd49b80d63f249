#include "ui/tape/tape_sprites.h"

#include "ui/fonts.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <vector>

namespace tonikey::ui {

namespace {

const QColor amber(255, 181, 71);
const QColor cyan(94, 234, 212);
const QColor warmWhite(255, 244, 224);
const QColor pageBackground(6, 8, 12);
constexpr double soundingGlow = 26;
constexpr double endedGlow = 14;
constexpr double letterGlow = 12;
constexpr double gridStep = 48;
constexpr double nowLineInset = 14;
constexpr int widthSteps = 4;       // narrow bar pictures per device pixel of width
constexpr int shadowRings = 14;     // one logical pixel each, from the rim inwards
constexpr double leftFade = 0.1;    // of the width, into the page background
constexpr double rightShade = 0.94; // where the right edge starts to darken

// Blurs the alpha of a premultiplied image in place, three box passes per axis (close to a
// Gaussian of the canvas's shadow blur, whose sigma is half the blur length).
void blurAlpha(QImage &image, double sigma) {
    const int w = image.width();
    const int h = image.height();
    const int r = std::max(1, static_cast<int>(std::lround(sigma * 0.9)));
    std::vector<float> a(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            a[static_cast<std::size_t>(y * w + x)] = static_cast<float>(qAlpha(line[x]));
    }
    std::vector<float> tmp(a.size());
    const auto pass = [&](int count, int stride, int lines, int lineStride) {
        for (int l = 0; l < lines; ++l) {
            const int base = l * lineStride;
            float sum = 0;
            const auto at = [&](int i) {
                return i < 0 || i >= count ? 0.0f : a[static_cast<std::size_t>(base + i * stride)];
            };
            for (int i = -r; i <= r; ++i)
                sum += at(i);
            for (int i = 0; i < count; ++i) {
                tmp[static_cast<std::size_t>(base + i * stride)] =
                    sum / static_cast<float>(2 * r + 1);
                sum += at(i + r + 1) - at(i - r);
            }
        }
        a.swap(tmp);
    };
    for (int i = 0; i < 3; ++i) {
        pass(w, 1, h, w);
        pass(h, w, w, 1);
    }
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int alpha = std::clamp(
                static_cast<int>(std::lround(a[static_cast<std::size_t>(y * w + x)])), 0, 255);
            line[x] = qRgba(0, 0, 0, alpha);
        }
    }
}

// A blurred silhouette tinted in `color` (its alpha included).
QImage glowOf(const QImage &silhouette, double blur, const QColor &color) {
    QImage glow = silhouette;
    blurAlpha(glow, blur / 2 * silhouette.devicePixelRatio());
    QPainter p(&glow);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(QRectF(0, 0, glow.width(), glow.height()), color);
    return glow;
}

QImage transparentImage(QSizeF logical, qreal dpr) {
    QImage image(QSize(static_cast<int>(std::ceil(logical.width() * dpr)),
                       static_cast<int>(std::ceil(logical.height() * dpr))),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    return image;
}

QColor withAlpha(QColor c, double alpha) {
    c.setAlphaF(static_cast<float>(alpha));
    return c;
}

QColor barColor(bool longTone, bool sounding) {
    return withAlpha(longTone ? amber : cyan, sounding ? 1.0 : 0.92);
}

int stateKey(bool longTone, bool sounding) {
    return (longTone ? 1 : 0) | (sounding ? 2 : 0);
}

void fillRoundedBar(QPainter &p, const QRectF &rect, const QColor &color) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    const double radius = std::min(tapeBarRadius, rect.width() / 2);
    p.drawRoundedRect(rect, radius, radius);
}

// The over layer draws only within its shadow's rim (as deep as the rounded corners, where the
// rings curve), the two edge fades and the now line.
std::vector<QRect> overParts(QSize pixels, QSizeF size, double nowX, qreal dpr) {
    const int w = pixels.width();
    const int h = pixels.height();
    const int rim =
        static_cast<int>(std::ceil(std::max<double>(shadowRings, tapeCornerRadius) * dpr)) + 1;
    const int left = std::max(rim, static_cast<int>(std::ceil(size.width() * leftFade * dpr)) + 1);
    const int right = std::min(
        w - rim,
        static_cast<int>(std::floor(std::min(size.width() * rightShade, nowX - 1) * dpr)) - 1);
    if (right <= left || h <= 2 * rim)
        return {QRect(0, 0, w, h)};
    return {QRect(0, 0, w, rim), QRect(0, h - rim, w, rim), QRect(0, rim, left, h - 2 * rim),
            QRect(right, rim, w - right, h - 2 * rim)};
}

} // namespace

void TapeSprites::drawBarShape(QPainter &p, const QRectF &rect, bool longTone, bool sounding) {
    fillRoundedBar(p, rect, barColor(longTone, sounding));
}

TapeSprites::TapeSprites() {
    letterFont_.setFamily(monoFamily);
    letterFont_.setPixelSize(20);
    letterFont_.setWeight(QFont::DemiBold);
}

void TapeSprites::useRatio(qreal dpr) {
    if (dpr_ == dpr)
        return;
    dpr_ = dpr;
    bars_.clear();
    narrowBars_.clear();
    letters_.clear();
    frame_ = {};
    frameSize_ = {};
}

const TapeSprites::Bar &TapeSprites::barGlow(bool longTone, bool sounding, qreal dpr) {
    return bar(longTone, sounding, false, dpr);
}

const TapeSprites::Bar &TapeSprites::barWithGlow(bool longTone, bool sounding, qreal dpr) {
    return bar(longTone, sounding, true, dpr);
}

const TapeSprites::Bar &TapeSprites::bar(bool longTone, bool sounding, bool withShape, qreal dpr) {
    useRatio(dpr);
    const int key = stateKey(longTone, sounding) | (withShape ? 4 : 0);
    if (auto found = bars_.find(key); found != bars_.end())
        return *found;
    if (withShape) {
        Bar sprite = barGlow(longTone, sounding, dpr);
        QPainter p(&sprite.image);
        const double length = sprite.image.width() / dpr - 2 * sprite.pad;
        fillRoundedBar(p, QRectF(sprite.pad, sprite.pad, length, tapeBarHeight),
                       barColor(longTone, sounding));
        p.end();
        return *bars_.insert(key, sprite);
    }
    const double blur = sounding ? soundingGlow : endedGlow;
    const double pad = blur * 1.5;
    // Long enough that its middle column is the glow of an endless bar.
    const double length = tapeBarHeight + 6 * pad;
    QImage shape = transparentImage(QSizeF(length + 2 * pad, tapeBarHeight + 2 * pad), dpr);
    {
        QPainter p(&shape);
        fillRoundedBar(p, QRectF(pad, pad, length, tapeBarHeight), Qt::black);
    }
    const Bar sprite{glowOf(shape, blur, withAlpha(longTone ? amber : cyan, 0.9)), pad};
    return *bars_.insert(key, sprite);
}

BarPieces TapeSprites::barPieces(const TapeBar &bar, const Bar &sprite, qreal dpr) {
    const QImage &img = sprite.image;
    const double pad = sprite.pad;
    const double spriteW = img.width() / dpr;
    const double spriteH = img.height() / dpr;
    const double top = bar.rect.center().y() - spriteH / 2;
    const double left = bar.rect.left() - pad;
    const double w = bar.rect.width();
    // Each end keeps its own part of the capsule, reaching into the glow's plateau when the bar
    // is long enough; one column there is stretched over the middle, so the seams match.
    const double half = std::min(w / 2, tapeBarHeight / 2);
    const double reach = std::min(w / 2, half + pad);
    const double endW = pad + reach;
    const auto src = [&](double x, double width) {
        return QRectF(x * dpr, 0, width * dpr, img.height());
    };
    BarPieces out;
    out.pieces[out.count++] = {QRectF(left, top, endW, spriteH), src(0, endW)};
    out.pieces[out.count++] = {QRectF(bar.rect.right() - reach, top, endW, spriteH),
                               src(spriteW - endW, endW)};
    if (w > 2 * reach)
        out.pieces[out.count++] = {QRectF(left + endW, top, w - 2 * reach, spriteH),
                                   src(endW, 1.0 / dpr)};
    return out;
}

bool TapeSprites::isNarrow(const TapeBar &bar) {
    return bar.rect.width() < 2 * tapeBarRadius;
}

const QImage &TapeSprites::narrowBar(const TapeBar &bar, qreal dpr) {
    useRatio(dpr);
    const int steps =
        std::max(1, static_cast<int>(std::lround(bar.rect.width() * dpr * widthSteps)));
    const int key = steps * 4 + stateKey(bar.longTone, bar.sounding);
    if (auto found = narrowBars_.find(key); found != narrowBars_.end())
        return *found;
    const double width = steps / (dpr * widthSteps);
    QImage image =
        transparentImage(QSizeF(width + 2 * narrowMargin, tapeBarHeight + 2 * narrowMargin), dpr);
    {
        QPainter p(&image);
        fillRoundedBar(p, QRectF(narrowMargin, narrowMargin, width, tapeBarHeight),
                       barColor(bar.longTone, bar.sounding));
    }
    return *narrowBars_.insert(key, image);
}

const TapeSprites::Letter &TapeSprites::letter(const QString &ch, qreal dpr) {
    useRatio(dpr);
    if (auto found = letters_.find(ch); found != letters_.end())
        return *found;
    const QFontMetricsF metrics(letterFont_);
    const double pad = letterGlow * 1.5;
    const double textWidth = std::max(metrics.horizontalAdvance(ch), 1.0);
    const QSizeF size(textWidth + 2 * pad, metrics.ascent() + metrics.descent() + 2 * pad);
    QImage silhouette = transparentImage(size, dpr);
    const QPointF origin(pad, pad + metrics.ascent());
    {
        QPainter p(&silhouette);
        p.setFont(letterFont_);
        p.setPen(Qt::black);
        p.drawText(origin, ch);
    }
    QImage sprite = glowOf(silhouette, letterGlow, withAlpha(amber, 0.6));
    {
        QPainter p(&sprite);
        p.setFont(letterFont_);
        p.setPen(warmWhite);
        p.drawText(origin, ch);
    }
    return *letters_.insert(ch, {sprite, QPointF(pad + textWidth / 2, origin.y())});
}

const TapeSprites::Frame &TapeSprites::frame(const TapeLayout &layout, QSizeF size, qreal dpr,
                                             quint64 known) {
    useRatio(dpr);
    if (size == frameSize_ && layout.nowX == frameNowX_ && layout.baseline == frameBaseline_ &&
        (!frame_.under.isNull() || frame_.serial == known))
        return frame_;
    frameSize_ = size;
    frameNowX_ = layout.nowX;
    frameBaseline_ = layout.baseline;
    const QRectF box(0, 0, size.width(), size.height());
    QPainterPath outline;
    outline.addRoundedRect(box, tapeCornerRadius, tapeCornerRadius);

    frame_.under = transparentImage(size, dpr);
    {
        QPainter p(&frame_.under);
        p.setRenderHint(QPainter::Antialiasing);
        p.setClipPath(outline);
        QLinearGradient fill(0, 0, 0, size.height());
        fill.setColorAt(0, QColor(14, 19, 28, 214));
        fill.setColorAt(1, QColor(5, 7, 11, 235));
        p.fillRect(box, fill);
        p.setPen(QPen(QColor(255, 255, 255, 9), 1));
        for (double x = gridStep; x < size.width(); x += gridStep)
            p.drawLine(QPointF(x + 0.5, 0), QPointF(x + 0.5, size.height()));
        p.setPen(QPen(QColor(255, 255, 255, 15), 1));
        p.drawLine(QPointF(0, layout.baseline + 0.5), QPointF(size.width(), layout.baseline + 0.5));
    }

    // The now line lies over the tones and under the shadow; drawn first into this layer it
    // composes exactly as if drawn between them.
    frame_.over = transparentImage(size, dpr);
    {
        QPainter p(&frame_.over);
        p.setRenderHint(QPainter::Antialiasing);
        p.setClipPath(outline);
        p.setPen(QPen(withAlpha(amber, 0.35), 1.5));
        p.drawLine(QPointF(layout.nowX, nowLineInset),
                   QPointF(layout.nowX, size.height() - nowLineInset));
        // A deep inner shadow: rings of dark, stronger at the rim.
        for (int i = 0; i < shadowRings; ++i) {
            const double inset = i + 0.5;
            const double alpha = 0.30 * std::pow(1.0 - static_cast<double>(i) / shadowRings, 2.2);
            p.setPen(QPen(QColor(0, 0, 0, static_cast<int>(alpha * 255)), 1));
            p.setBrush(Qt::NoBrush);
            const double radius = std::max(0.0, tapeCornerRadius - inset);
            p.drawRoundedRect(box.adjusted(inset, inset, -inset, -inset), radius, radius);
        }
        QLinearGradient left(0, 0, size.width() * leftFade, 0);
        left.setColorAt(0, pageBackground);
        left.setColorAt(1, withAlpha(pageBackground, 0));
        p.fillRect(QRectF(0, 0, size.width() * leftFade, size.height()), left);
        const double rightStart = size.width() * rightShade;
        QLinearGradient right(rightStart, 0, size.width(), 0);
        right.setColorAt(0, QColor(0, 0, 0, 0));
        right.setColorAt(1, QColor(0, 0, 0, 90));
        p.fillRect(QRectF(rightStart, 0, size.width() - rightStart, size.height()), right);
        p.setClipping(false);
        p.setPen(QPen(QColor(255, 255, 255, 18), 1));
        p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), tapeCornerRadius, tapeCornerRadius);
    }
    frame_.overParts = overParts(frame_.over.size(), size, layout.nowX, dpr);
    frame_.serial = ++frameSerial_;
    return frame_;
}

void TapeSprites::releaseFramePictures() {
    frame_.under = QImage();
    frame_.over = QImage();
}

} // namespace tonikey::ui
