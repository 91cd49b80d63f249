/*
 * Draws a QR matrix as rectangles aligned to device pixels. The setters store a value, announce it
 * and request a repaint; a new text is also encoded there, so painting just reads the finished
 * matrix. updatePaintNode() measures the item in device pixels, lets place() choose a whole module
 * size, and merges dark modules into horizontal runs. The result goes either to two geometry
 * nodes, light below dark, or to one painted node when the software renderer is in use.
 */
#include "qr_code_item.h"

#include "ui/painted_node.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGFlatColorMaterial>
#include <QSGGeometryNode>
#include <QSGRendererInterface>
#include <cmath>

namespace tonikey::ui {

namespace {

QSGGeometryNode *colouredNode(const QColor &colour) {
    auto *node = new QSGGeometryNode;
    auto *material = new QSGFlatColorMaterial;
    material->setColor(colour);
    node->setMaterial(material);
    // With this flag and OwnsGeometry below, deleting the node also frees its material and
    // geometry.
    node->setFlag(QSGNode::OwnsMaterial);
    auto *geometry = new QSGGeometry(QSGGeometry::defaultAttributes_Point2D(), 0);
    geometry->setDrawingMode(QSGGeometry::DrawTriangles);
    node->setGeometry(geometry);
    node->setFlag(QSGNode::OwnsGeometry);
    return node;
}

void setRects(QSGGeometryNode *node, const std::vector<QRectF> &rects) {
    QSGGeometry *g = node->geometry();
    // Two triangles of three vertices cover a rectangle, hence six per entry. Allocating again
    // discards the former vertices, so all are rewritten.
    g->allocate(int(rects.size() * 6));
    QSGGeometry::Point2D *v = g->vertexDataAsPoint2D();
    for (const QRectF &r : rects) {
        const float l = float(r.left()), t = float(r.top()), rr = float(r.right()),
                    b = float(r.bottom());
        v[0].set(l, t);
        v[1].set(rr, t);
        v[2].set(l, b);
        v[3].set(rr, t);
        v[4].set(rr, b);
        v[5].set(l, b);
        v += 6;
    }
    // The scene graph doesn't notice changed vertices by itself; without this mark the old shape
    // could stay on screen.
    node->markDirty(QSGNode::DirtyGeometry);
}

} // namespace

QrCodeItem::QrCodeItem(QQuickItem *parent) : QQuickItem(parent) {
    // Without this flag Qt Quick never calls updatePaintNode().
    setFlag(ItemHasContents);
}

void QrCodeItem::setText(const QString &text) {
    if (text == text_)
        return;
    text_ = text;
    matrix_ = text.isEmpty() ? services::QrMatrix{} : services::encodeQr(text);
    emit textChanged();
    update();
}

void QrCodeItem::setDark(const QColor &c) {
    if (c == dark_)
        return;
    dark_ = c;
    emit colorsChanged();
    update();
}

void QrCodeItem::setLight(const QColor &c) {
    if (c == light_)
        return;
    light_ = c;
    emit colorsChanged();
    update();
}

void QrCodeItem::setQuietZone(int modules) {
    // Clamped before the comparison, so -3 counts as 0 and causes no signal if the zone is already
    // 0.
    modules = std::max(0, modules);
    if (modules == quietZone_)
        return;
    quietZone_ = modules;
    emit colorsChanged();
    update();
}

QrCodeItem::Placement QrCodeItem::place(int side, int modules) {
    // A module size of 0 tells the caller that the code doesn't fit at even one pixel per module.
    if (modules <= 0 || side < modules)
        return {};
    // Integer division keeps modules whole and the rest is split for centring: 200 pixels for 27
    // modules give size 7, 189 used, and an offset of 5.
    const int module = side / modules;
    return {module, (side - module * modules) / 2};
}

void QrCodeItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    update();
}

void QrCodeItem::itemChange(ItemChange change, const ItemChangeData &value) {
    QQuickItem::itemChange(change, value);
    // The module size depends on the pixel ratio, and another window may have a different one.
    if (change == ItemDevicePixelRatioHasChanged || change == ItemSceneChange)
        update();
}

QSGNode *QrCodeItem::updatePaintNode(QSGNode *old, UpdatePaintNodeData *) {
    const double ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // The quiet zone lies on both sides: 25 modules with a zone of 1 make 27.
    const int total = matrix_.size + 2 * quietZone_;
    const int side = int(std::floor(std::min(width(), height()) * ratio));
    const Placement p = place(side, total);
    if (matrix_.empty() || p.module == 0) {
        // Returning null leaves the old node to this method, so it has to be deleted here.
        delete old;
        return nullptr; // nothing to draw: the frame stays empty
    }
    const bool software =
        window() && window()->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
    QSGNode *root = old;
    if (!root && software) {
        root = new PaintedNode(window());
    } else if (!root) {
        root = new QSGNode;
        // Children draw in order, so light must be added first. The code below also finds them as
        // first and last child.
        root->appendChildNode(colouredNode(light_));
        root->appendChildNode(colouredNode(dark_));
    }
    // Device pixels back to item units: every edge lands on a pixel boundary.
    const auto unit = [ratio](int px) { return double(px) / ratio; };
    // Centres the square along the longer side: 300 by 200 units at ratio 1 give 50 here and 0 for
    // originY.
    const double originX =
        std::round((width() - height() > 0 ? (width() - height()) / 2 : 0) * ratio);
    const double originY =
        std::round((height() - width() > 0 ? (height() - width()) / 2 : 0) * ratio);
    const int start = p.offset;
    const int codeSide = p.module * total;
    const QRectF light(unit(int(originX) + start), unit(int(originY) + start), unit(codeSide),
                       unit(codeSide));
    std::vector<QRectF> runs;
    for (int y = 0; y < matrix_.size; ++y) {
        for (int x = 0; x < matrix_.size;) {
            if (!matrix_.at(x, y)) {
                ++x;
                continue;
            }
            int end = x;
            // Extends over adjacent dark modules, testing the bound before the lookup. Dark
            // modules at 2, 3 and 4 become one rectangle three modules wide.
            while (end < matrix_.size && matrix_.at(end, y))
                ++end;
            // With origin 0, offset 5, quiet zone 1 and module size 7, column 2 starts at 5 + 3 *
            // 7 = 26 device pixels.
            const int px = int(originX) + start + (quietZone_ + x) * p.module;
            const int py = int(originY) + start + (quietZone_ + y) * p.module;
            runs.emplace_back(unit(px), unit(py), unit((end - x) * p.module), unit(p.module));
            x = end;
        }
    }
    if (software) {
        // The software renderer draws no custom geometry: the same rectangles, painted.
        static_cast<PaintedNode *>(root)->setPaint(light, [light, runs = std::move(runs),
                                                           lightColour = light_,
                                                           darkColour = dark_](QPainter &painter) {
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.fillRect(light, lightColour);
            for (const QRectF &run : runs)
                painter.fillRect(run, darkColour);
        });
        return root;
    }
    auto *lightNode = static_cast<QSGGeometryNode *>(root->firstChild());
    auto *darkNode = static_cast<QSGGeometryNode *>(root->lastChild());
    // Nodes are reused between frames, so the colours are set again in case a setter changed them.
    static_cast<QSGFlatColorMaterial *>(lightNode->material())->setColor(light_);
    static_cast<QSGFlatColorMaterial *>(darkNode->material())->setColor(dark_);
    lightNode->markDirty(QSGNode::DirtyMaterial);
    darkNode->markDirty(QSGNode::DirtyMaterial);
    setRects(lightNode, {light});
    setRects(darkNode, runs);
    return root;
}

} // namespace tonikey::ui
