#include "ui/soft_glow.h"

#include "ui/nine_patch_node.h"
#include "ui/repaint.h"
#include "ui/shared_pictures.h"

#include <QImage>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSGTexture>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <tuple>

namespace tonikey::ui {

namespace {

// One rendered corner-and-edge picture of a glow, shared by every glow of the same spread,
// corner, colour and pixel ratio in a window; it lives while a node uses it.
struct GlowSprite {
    QSGTexture *texture = nullptr;
    int cornerPixels = 0; // the corner's side in device pixels; the picture is 2 * this + 2
    ~GlowSprite() { delete texture; }
};

using SpriteKey = std::tuple<const QQuickWindow *, int, int, QRgb, int>;

SharedPictures<SpriteKey, GlowSprite> sprites;

int quantised(qreal v) {
    return int(std::lround(v * 64));
}

// The corner-and-edge picture of a glow: a square just large enough for the corners, the glow
// of a rounded square `spread` inside its edges.
QImage glowImage(const QColor &color, qreal spread, qreal radius, qreal dpr, int cornerPixels) {
    const int side = 2 * cornerPixels + 2;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    const qreal logical = side / dpr;
    SoftGlow::paint(image, QRectF(spread, spread, logical - 2 * spread, logical - 2 * spread),
                    radius, spread, color, 1.0);
    return image;
}

} // namespace

void SoftGlow::paint(QImage &image, const QRectF &shape, qreal radius, qreal spread,
                     const QColor &color, qreal opacity) {
    const int layers = layerCount(spread);
    std::vector<float> steps(std::size_t(layers) + 1);
    for (int j = 1; j <= layers; ++j)
        steps[std::size_t(j)] = layerAlpha(color, layers, std::min(j + 0.5, qreal(layers)));
    const qreal dpr = image.devicePixelRatio();
    // The straight part of the shape; a point's distance from it, less the corner radius, is
    // its distance outside the rounded shape.
    const QRectF inner = shape.adjusted(radius, radius, -radius, -radius);
    const QRect pixels = QRectF(shape.topLeft() * dpr - QPointF(spread, spread) * dpr,
                                shape.bottomRight() * dpr + QPointF(spread, spread) * dpr)
                             .toAlignedRect()
                             .intersected(image.rect());
    const auto byte = [](qreal v) { return std::lround(std::clamp(v, 0.0, 1.0) * 255); };
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        const qreal py = (y + 0.5) / dpr;
        const qreal dy = std::max({0.0, inner.top() - py, py - inner.bottom()});
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const qreal px = (x + 0.5) / dpr;
            const qreal dx = std::max({0.0, inner.left() - px, px - inner.right()});
            const qreal outside = std::max(0.0, std::hypot(dx, dy) - radius);
            if (outside >= spread)
                continue;
            const qreal layer = layers * (1.0 - outside / spread);
            const int below = std::min(layers - 1, int(layer));
            const auto t = float(layer - below);
            const qreal alpha =
                (steps[std::size_t(below)] * (1 - t) + steps[std::size_t(below) + 1] * t) * opacity;
            // Over what the picture holds already, premultiplied.
            const QRgb under = line[x];
            const qreal keep = 1 - alpha;
            line[x] = qRgba(int(byte(color.redF() * alpha + qRed(under) / 255.0 * keep)),
                            int(byte(color.greenF() * alpha + qGreen(under) / 255.0 * keep)),
                            int(byte(color.blueF() * alpha + qBlue(under) / 255.0 * keep)),
                            int(byte(alpha + qAlpha(under) / 255.0 * keep)));
        }
    }
}

namespace {

std::shared_ptr<GlowSprite> spriteFor(QQuickWindow *window, const QColor &color, qreal spread,
                                      qreal radius) {
    const qreal dpr = window->effectiveDevicePixelRatio();
    const SpriteKey key{window, quantised(spread), quantised(radius), color.rgba(), quantised(dpr)};
    return sprites.get(key, [&] {
        auto sprite = std::make_shared<GlowSprite>();
        sprite->cornerPixels = int(std::ceil((spread + radius) * dpr));
        sprite->texture = window->createTextureFromImage(
            glowImage(color, spread, radius, dpr, sprite->cornerPixels),
            QQuickWindow::TextureCanUseAtlas);
        sprite->texture->setFiltering(QSGTexture::Linear);
        return sprite;
    });
}

// Where the nine pieces of a glow's picture go: the corners as they are, the edges and the
// middle stretched.
struct GlowGrid {
    std::array<qreal, 4> xs, ys, ts;
};

GlowGrid gridFor(const GlowSprite &sprite, const QRectF &rect, qreal dpr) {
    const int side = 2 * sprite.cornerPixels + 2;
    const qreal corner = std::min({sprite.cornerPixels / dpr, rect.width() / 2, rect.height() / 2});
    const qreal inner = corner * dpr / side;
    return {{rect.left(), rect.left() + corner, rect.right() - corner, rect.right()},
            {rect.top(), rect.top() + corner, rect.bottom() - corner, rect.bottom()},
            {0, inner, 1 - inner, 1}};
}

// A node that draws a glow's picture; it keeps the picture alive while it uses it.
class GlowNode {
public:
    virtual ~GlowNode() = default;
    virtual QSGNode *node() = 0;
    // `origin`: where the item's own (0, 0) is in the window, logical pixels.
    virtual void draw(std::shared_ptr<GlowSprite> sprite, const QRectF &rect, qreal dpr,
                      QPointF origin) = 0;

protected:
    std::shared_ptr<GlowSprite> sprite_;
};

// Through a renderer that draws geometry: sixteen vertices however large.
class GeometryGlowNode : public NinePatchNode, public GlowNode {
public:
    QSGNode *node() override { return this; }

    void draw(std::shared_ptr<GlowSprite> sprite, const QRectF &rect, qreal dpr, QPointF) override {
        if (sprite != sprite_) {
            sprite_ = std::move(sprite);
            setTexture(sprite_->texture);
        }
        const GlowGrid g = gridFor(*sprite_, rect, dpr);
        place(g.xs, g.ys, g.ts, g.ts);
    }
};

// Through the software renderer: nine image nodes, the glow first put on whole pixels of the
// window so that the pieces meet.
class ImageGlowNode : public NineImageNode, public GlowNode {
public:
    explicit ImageGlowNode(QQuickWindow *window) : NineImageNode(window) {}

    QSGNode *node() override { return this; }

    void draw(std::shared_ptr<GlowSprite> sprite, const QRectF &rect, qreal dpr,
              QPointF origin) override {
        sprite_ = std::move(sprite);
        const GlowGrid g = gridFor(*sprite_, onWholePixels(rect, origin), dpr);
        place(sprite_->texture, g.xs, g.ys, g.ts, g.ts);
    }
};

} // namespace

SoftGlow::SoftGlow(QQuickItem *parent) : QQuickItem(parent) {
    setFlag(ItemHasContents);
    repaintOnPropertyChanges(this);
}

int SoftGlow::layerCount(qreal spread) {
    return std::clamp(static_cast<int>(std::lround(spread)), 4, 14);
}

float SoftGlow::layerAlpha(const QColor &color, int layers, qreal step) {
    // Each layer carries a share of the colour; where they overlap they compose like paint.
    const float layer = std::min(1.0f, color.alphaF() * 2.2f / static_cast<float>(layers));
    return 1.0f - std::pow(1.0f - layer, static_cast<float>(std::clamp(step, 0.0, qreal(layers))));
}

void SoftGlow::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) {
    if (newGeometry.size() != oldGeometry.size())
        update();
    QQuickItem::geometryChange(newGeometry, oldGeometry);
}

QSGNode *SoftGlow::updatePaintNode(QSGNode *old, UpdatePaintNodeData *) {
    const QRectF bounds = boundingRect();
    const QRectF core = bounds.adjusted(m_spread, m_spread, -m_spread, -m_spread);
    if (m_spread <= 0 || core.width() < 0 || core.height() < 0 || m_color.alpha() == 0 ||
        !window()) {
        delete old;
        return nullptr;
    }
    // The shape's corners are rounded no more than its shorter side allows; the glow follows
    // them outwards, `spread` further out.
    const qreal radius = std::clamp(m_cornerRadius, 0.0, std::min(core.width(), core.height()) / 2);
    const bool software =
        window()->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
    GlowNode *node = nullptr;
    if (old)
        node = software ? static_cast<GlowNode *>(static_cast<ImageGlowNode *>(old))
                        : static_cast<GlowNode *>(static_cast<GeometryGlowNode *>(old));
    else if (software)
        node = new ImageGlowNode(window());
    else
        node = new GeometryGlowNode;
    node->draw(spriteFor(window(), m_color, m_spread, radius), bounds,
               window()->effectiveDevicePixelRatio(), mapToScene(QPointF(0, 0)));
    return node->node();
}

} // namespace tonikey::ui
