#include "ui/rounded_box.h"

#include "ui/nine_patch_node.h"
#include "ui/shared_pictures.h"

#include <QQmlListReference>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGRendererInterface>
#include <QSGTexture>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <tuple>

namespace tonikey::ui {

void BoxBorder::setColor(const QColor &color) {
    if (set_ && color == color_)
        return;
    color_ = color;
    set_ = true;
    emit changed();
}

void BoxBorder::setWidth(qreal width) {
    if (set_ && width == width_)
        return;
    width_ = width;
    set_ = true;
    emit changed();
}

namespace {

// One picture of a box's corners and edges, shared by every box of the same look in a window;
// it lives while a node uses it. `corner` is the corner's side in device pixels, and the
// picture is a transparent pixel, the corner, two middle pixels (the ones stretched), the
// other corner and a transparent pixel across. A box too small for that is painted whole at its
// own size (`corner` 0) inside the transparent pixels. Those outer pixels let an edge that falls
// between device pixels fade over the two it touches, as antialiased edges do.
struct BoxSprite {
    QSGTexture *texture = nullptr;
    QSize pixels;
    int corner = 0;
    QSizeF shape; // the box's own size in the picture, device pixels
    ~BoxSprite() { delete texture; }
};

constexpr int margin = 1; // device pixels

using SpriteKey = std::tuple<const QQuickWindow *, int, int, QRgb, QRgb, int, int, int, QByteArray>;

SharedPictures<SpriteKey, BoxSprite> sprites;

int quantised(qreal v) {
    return int(std::lround(v * 64));
}

// How far `p` lies outside the rounded rectangle `shape` (negative inside), in its units.
qreal outside(const QPointF &p, const QRectF &shape, qreal radius) {
    const qreal qx = std::abs(p.x() - shape.center().x()) - (shape.width() / 2 - radius);
    const qreal qy = std::abs(p.y() - shape.center().y()) - (shape.height() / 2 - radius);
    return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) -
           radius;
}

// What a box looks like, with its radius and border already fitted to its size.
struct Look {
    QColor fill;
    QColor border;
    qreal radius = 0;
    qreal borderWidth = 0;
    QGradientStops gradient;
    bool horizontal = false;
};

// The gradient as part of a picture's key.
QByteArray gradientKey(const Look &look) {
    QByteArray key;
    if (look.gradient.isEmpty())
        return key;
    key.append(look.horizontal ? 'h' : 'v');
    for (const auto &[position, color] : look.gradient) {
        const QRgba64 rgba = color.rgba64();
        key.append(reinterpret_cast<const char *>(&position), sizeof position);
        key.append(reinterpret_cast<const char *>(&rgba), sizeof rgba);
    }
    return key;
}

std::shared_ptr<BoxSprite> spriteFor(QQuickWindow *window, const Look &look, const QSizeF &size) {
    const qreal dpr = window->effectiveDevicePixelRatio();
    // The corner holds the rounding and the border with the step from border to fill.
    const int corner = int(
        std::ceil(std::max(look.radius, look.borderWidth > 0 ? look.borderWidth + 1 : 1.0) * dpr));
    const int side = 2 * corner + 2;
    const QSizeF device = size * dpr;
    const bool stretched =
        look.gradient.isEmpty() && device.width() >= side && device.height() >= side;
    const QSize pixels =
        stretched ? QSize(side, side)
                  : QSize(int(std::ceil(device.width())), int(std::ceil(device.height())));
    const SpriteKey key{window,
                        quantised(look.radius),
                        quantised(look.borderWidth),
                        look.fill.rgba(),
                        look.border.rgba(),
                        quantised(dpr),
                        stretched ? 0 : quantised(size.width()),
                        stretched ? 0 : quantised(size.height()),
                        gradientKey(look)};
    return sprites.get(key, [&] {
        auto sprite = std::make_shared<BoxSprite>();
        sprite->pixels = pixels + QSize(2 * margin, 2 * margin);
        sprite->corner = stretched ? corner : 0;
        sprite->shape = stretched ? QSizeF(side, side) : device;
        QImage image(sprite->pixels, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(dpr);
        RoundedBox::paint(image, QRectF(QPointF(margin, margin) / dpr, sprite->shape / dpr),
                          look.radius, look.borderWidth, look.fill, look.border, look.gradient,
                          look.horizontal);
        sprite->texture = window->createTextureFromImage(image, QQuickWindow::TextureCanUseAtlas);
        sprite->texture->setFiltering(QSGTexture::Linear);
        return sprite;
    });
}

// Where the nine pieces go: the item's columns and rows in logical pixels, and the same lines in
// the picture as fractions of it.
struct Grid {
    std::array<qreal, 4> xs, ys, us, vs;
};

Grid gridFor(const BoxSprite &sprite, const QRectF &rect, qreal dpr) {
    // Picture pixel X shows at logical x = rect.left() + (X - margin) / dpr, and so for rows.
    const qreal m = margin / dpr;
    const qreal w = sprite.pixels.width(), h = sprite.pixels.height();
    Grid g;
    if (sprite.corner > 0) {
        const qreal c = sprite.corner / dpr;
        g.xs = {rect.left() - m, rect.left() + c, rect.right() - c, rect.right() + m};
        g.ys = {rect.top() - m, rect.top() + c, rect.bottom() - c, rect.bottom() + m};
        const qreal u = (margin + sprite.corner) / w, v = (margin + sprite.corner) / h;
        g.us = {0, u, 1 - u, 1};
        g.vs = {0, v, 1 - v, 1};
    } else {
        g.xs = {rect.left() - m, rect.center().x(), rect.center().x(), rect.right() + m};
        g.ys = {rect.top() - m, rect.center().y(), rect.center().y(), rect.bottom() + m};
        const qreal u = (margin + sprite.shape.width() / 2) / w;
        const qreal v = (margin + sprite.shape.height() / 2) / h;
        g.us = {0, u, u, (2 * margin + sprite.shape.width()) / w};
        g.vs = {0, v, v, (2 * margin + sprite.shape.height()) / h};
    }
    return g;
}

// A node that can take a box's picture and place it. Each keeps the picture it drew before
// alive too, so a box that goes back and forth between two looks (a lamp, a hovered row)
// neither paints nor uploads its pictures again.
class BoxNode {
public:
    virtual ~BoxNode() = default;
    virtual QSGNode *node() = 0;
    // `origin`: where the item's own (0, 0) is in the window, logical pixels.
    virtual void draw(std::shared_ptr<BoxSprite> sprite, const QRectF &rect, qreal dpr,
                      QPointF origin) = 0;

protected:
    // True when the node now draws another picture.
    bool take(std::shared_ptr<BoxSprite> sprite) {
        if (sprite == sprite_)
            return false;
        previous_ = std::move(sprite_);
        sprite_ = std::move(sprite);
        return true;
    }
    std::shared_ptr<BoxSprite> sprite_;

private:
    std::shared_ptr<BoxSprite> previous_;
};

// Through a renderer that draws geometry: one nine-piece node.
class GeometryBoxNode : public NinePatchNode, public BoxNode {
public:
    QSGNode *node() override { return this; }

    void draw(std::shared_ptr<BoxSprite> sprite, const QRectF &rect, qreal dpr, QPointF) override {
        if (take(std::move(sprite)))
            setTexture(sprite_->texture);
        const Grid g = gridFor(*sprite_, rect, dpr);
        place(g.xs, g.ys, g.us, g.vs);
    }
};

// The software renderer draws no custom geometry: nine image nodes over the same picture.
class ImageBoxNode : public NineImageNode, public BoxNode {
public:
    explicit ImageBoxNode(QQuickWindow *window) : NineImageNode(window) {}

    QSGNode *node() override { return this; }

    void draw(std::shared_ptr<BoxSprite> sprite, const QRectF &rect, qreal dpr,
              QPointF origin) override {
        take(std::move(sprite));
        // The software renderer puts pictures on whole pixels, each piece rounded on its own;
        // so that the pieces meet, the box goes out to whole logical pixels first, as the
        // software renderer's own rectangles do.
        const Grid g = gridFor(*sprite_, onWholePixels(rect, origin), dpr);
        place(sprite_->texture, g.xs, g.ys, g.us, g.vs);
    }
};

} // namespace

void RoundedBox::paint(QImage &image, const QRectF &shape, qreal radius, qreal borderWidth,
                       const QColor &fill, const QColor &border, const QGradientStops &gradient,
                       bool horizontal) {
    image.fill(Qt::transparent);
    const qreal dpr = image.devicePixelRatio();
    const QRectF inner = shape.adjusted(borderWidth, borderWidth, -borderWidth, -borderWidth);
    const qreal innerRadius = std::max(0.0, radius - borderWidth);
    const bool hasInner = inner.width() > 0 && inner.height() > 0;
    // A pixel takes what lies within half a device pixel of its centre, as antialiased edges do.
    const auto cover = [dpr](qreal distance) { return std::clamp(0.5 - distance * dpr, 0.0, 1.0); };
    // The fill at a point, premultiplied: its colour, or the gradient's between its stops.
    struct Premultiplied {
        qreal r, g, b, a;
    };
    const auto premultiplied = [](const QColor &c) {
        return Premultiplied{c.redF() * c.alphaF(), c.greenF() * c.alphaF(), c.blueF() * c.alphaF(),
                             c.alphaF()};
    };
    const auto fillAt = [&](const QPointF &p) {
        if (gradient.isEmpty())
            return premultiplied(fill);
        const qreal t = horizontal ? (p.x() - shape.left()) / shape.width()
                                   : (p.y() - shape.top()) / shape.height();
        if (t <= gradient.constFirst().first)
            return premultiplied(gradient.constFirst().second);
        for (qsizetype i = 1; i < gradient.size(); ++i) {
            const auto &[at, color] = gradient[i];
            if (t > at)
                continue;
            const auto &[before, from] = gradient[i - 1];
            const qreal k = at > before ? (t - before) / (at - before) : 1.0;
            const Premultiplied a = premultiplied(from), b = premultiplied(color);
            return Premultiplied{a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k,
                                 a.b + (b.b - a.b) * k, a.a + (b.a - a.a) * k};
        }
        return premultiplied(gradient.constLast().second);
    };
    const Premultiplied edge = premultiplied(border);
    const auto byte = [](qreal v) { return int(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QPointF p((x + 0.5) / dpr, (y + 0.5) / dpr);
            const qreal whole = cover(outside(p, shape, radius));
            if (whole <= 0) {
                line[x] = 0;
                continue;
            }
            const qreal within = borderWidth <= 0 ? whole
                                 : hasInner ? std::min(whole, cover(outside(p, inner, innerRadius)))
                                            : 0.0;
            const Premultiplied f = fillAt(p);
            const qreal b = whole - within;
            line[x] = qRgba(byte(f.r * within + edge.r * b), byte(f.g * within + edge.g * b),
                            byte(f.b * within + edge.b * b), byte(f.a * within + edge.a * b));
        }
    }
}

RoundedBox::RoundedBox(QQuickItem *parent) : QQuickItem(parent) {
    setFlag(ItemHasContents);
    connect(&border_, &BoxBorder::changed, this, &QQuickItem::update);
}

void RoundedBox::setColor(const QColor &color) {
    if (color == color_)
        return;
    color_ = color;
    emit colorChanged();
    update();
}

void RoundedBox::setRadius(qreal radius) {
    if (radius == radius_)
        return;
    radius_ = radius;
    emit radiusChanged();
    update();
}

void RoundedBox::setGradient(QObject *gradient) {
    if (gradient == gradient_)
        return;
    if (gradient_)
        disconnect(gradient_, nullptr, this, nullptr);
    gradient_ = gradient;
    // A Gradient tells of any change to its stops.
    if (gradient_ && gradient_->metaObject()->indexOfSignal("updated()") >= 0)
        connect(gradient_, SIGNAL(updated()), this, SLOT(readGradient()));
    readGradient();
    emit gradientChanged();
}

void RoundedBox::readGradient() {
    stops_.clear();
    horizontal_ = false;
    if (gradient_) {
        const QQmlListReference stops(gradient_, "stops");
        for (qsizetype i = 0; i < stops.count(); ++i) {
            if (const QObject *stop = stops.at(i))
                stops_.append(
                    {stop->property("position").toReal(), stop->property("color").value<QColor>()});
        }
        std::stable_sort(stops_.begin(), stops_.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        horizontal_ = gradient_->property("orientation").toInt() == Qt::Horizontal;
    }
    update();
}

void RoundedBox::itemChange(ItemChange change, const ItemChangeData &data) {
    // Its pictures are painted for the screen's pixel ratio.
    if (change == ItemDevicePixelRatioHasChanged)
        update();
    QQuickItem::itemChange(change, data);
}

void RoundedBox::componentComplete() {
    QQuickItem::componentComplete();
    // A Gradient written in QML may get its stops after it was handed over.
    if (gradient_)
        readGradient();
}

void RoundedBox::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) {
    if (newGeometry.size() != oldGeometry.size())
        update();
    QQuickItem::geometryChange(newGeometry, oldGeometry);
}

QSGNode *RoundedBox::updatePaintNode(QSGNode *old, UpdatePaintNodeData *) {
    const QRectF rect = boundingRect();
    const qreal shorter = std::min(rect.width(), rect.height());
    Look look;
    look.fill = color_;
    look.border = border_.color();
    // As a Rectangle does: the radius and border no larger than the shorter side allows.
    look.radius = std::clamp(radius_, 0.0, std::max(0.0, shorter / 2));
    look.borderWidth = border_.color().alpha() > 0
                           ? std::clamp(border_.drawnWidth(), 0.0, std::max(0.0, shorter / 2))
                           : 0.0;
    if (look.borderWidth <= 0)
        look.border = Qt::transparent;
    look.gradient = stops_;
    look.horizontal = horizontal_;
    if (!look.gradient.isEmpty())
        look.fill = Qt::transparent;
    if (!window() || rect.isEmpty() ||
        (look.fill.alpha() == 0 && look.gradient.isEmpty() && look.borderWidth <= 0)) {
        delete old;
        return nullptr;
    }
    const bool software =
        window()->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
    BoxNode *node = nullptr;
    if (old)
        node = software ? static_cast<BoxNode *>(static_cast<ImageBoxNode *>(old))
                        : static_cast<BoxNode *>(static_cast<GeometryBoxNode *>(old));
    else if (software)
        node = new ImageBoxNode(window());
    else
        node = new GeometryBoxNode;
    const qreal dpr = window()->effectiveDevicePixelRatio();
    node->draw(spriteFor(window(), look, rect.size()), rect, dpr, mapToScene(QPointF(0, 0)));
    return node->node();
}

} // namespace tonikey::ui
