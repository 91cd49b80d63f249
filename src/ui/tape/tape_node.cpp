#include "ui/tape/tape_node.h"

#include "ui/tape/tape_shape.h"

#include <QQuickWindow>
#include <QSGClipNode>
#include <QSGGeometry>
#include <QSGImageNode>
#include <QSGOpacityNode>
#include <QSGRendererInterface>
#include <QSGTexture>
#include <QSGTextureMaterial>
#include <QSGTransformNode>
#include <cmath>

namespace tonikey::ui {

namespace {
constexpr int cornerSteps = 8;

QSGImageNode *makeImageNode(QQuickWindow *window) {
    QSGImageNode *node = window->createImageNode();
    node->setFiltering(QSGTexture::Linear);
    node->setOwnsTexture(false);
    return node;
}

double snap(double v, qreal dpr) {
    return std::round(v * dpr) / dpr;
}

// Renderers round the position of an image drawn at its own size but not of a stretched one, so
// pieces placed at fractions of a pixel could leave a seam between them; on whole device pixels
// they meet exactly, each edge rounded the same way for both pieces that share it.
SpritePiece snapped(const SpritePiece &piece, qreal dpr) {
    const QRectF &r = piece.target;
    const double left = snap(r.left(), dpr);
    const double top = std::floor(r.top() * dpr + 0.5) / dpr;
    return {QRectF(left, top, snap(r.right(), dpr) - left, r.height()), piece.source};
}
} // namespace

TapeNode::TapeNode(QQuickWindow *window)
    : window_(window),
      cut_(window->rendererInterface()->graphicsApi() != QSGRendererInterface::Software),
      under_(makeImageNode(window)), over_(new QSGTransformNode), bars_(new QSGTransformNode),
      letters_(new QSGTransformNode) {
    appendChildNode(under_);
    QSGNode *shaped = this;
    if (!cut_) {
        clip_ = new QSGClipNode;
        clip_->setIsRectangular(true);
        appendChildNode(clip_);
        shaped = clip_;
    }
    shaped->appendChildNode(bars_);
    shaped->appendChildNode(letters_);
    appendChildNode(over_);
}

TapeNode::~TapeNode() {
    // Child nodes are deleted by QSGNode; the textures are ours.
    qDeleteAll(textures_);
    dropFrameTextures();
}

QSGTexture *TapeNode::texture(const QImage &image, bool atlas) {
    const qint64 key = image.cacheKey();
    if (auto found = textures_.find(key); found != textures_.end())
        return *found;
    QQuickWindow::CreateTextureOptions options = QQuickWindow::TextureHasAlphaChannel;
    if (atlas)
        options |= QQuickWindow::TextureCanUseAtlas;
    QSGTexture *made = window_->createTextureFromImage(image, options);
    textures_.insert(key, made);
    return made;
}

void TapeNode::dropFrameTextures() {
    delete underTexture_;
    delete overTexture_;
    underTexture_ = overTexture_ = nullptr;
}

void TapeNode::updateShape(QSizeF size) {
    if (size == shapeSize_)
        return;
    shapeSize_ = size;
    outline_ = roundedBoxOutline(size, tapeCornerRadius, cornerSteps);
    if (clip_) {
        clip_->setClipRect(QRectF(QPointF(0, 0), size));
        clip_->markDirty(QSGNode::DirtyGeometry);
    }
}

// The software renderer reads a node's texture as soon as it joins the tree, so new nodes get
// theirs first.
QSGGeometryNode *TapeNode::makePiece(QSGTexture *texture) {
    if (!cut_) {
        QSGImageNode *node = makeImageNode(window_);
        node->setTexture(texture);
        return node;
    }
    auto *node = new QSGGeometryNode;
    auto *geometry = new QSGGeometry(QSGGeometry::defaultAttributes_TexturedPoint2D(), 0);
    geometry->setDrawingMode(QSGGeometry::DrawTriangleStrip);
    node->setGeometry(geometry);
    auto *material = new QSGTextureMaterial;
    material->setTexture(texture);
    material->setFiltering(QSGTexture::Linear);
    node->setMaterial(material);
    node->setFlags(QSGNode::OwnsGeometry | QSGNode::OwnsMaterial);
    return node;
}

// `source` is in the texture's pixels, as for an image node.
void TapeNode::setPiece(QSGGeometryNode *node, QSGTexture *texture, const QRectF &target,
                        const QRectF &source) {
    if (!cut_) {
        auto *image = static_cast<QSGImageNode *>(node);
        if (image->texture() != texture)
            image->setTexture(texture);
        image->setRect(target);
        image->setSourceRect(source);
        return;
    }
    auto *material = static_cast<QSGTextureMaterial *>(node->material());
    if (material->texture() != texture) {
        material->setTexture(texture);
        node->markDirty(QSGNode::DirtyMaterial);
    }
    const std::vector<CutVertex> cut =
        cutToOutline(outline_, target, texture->convertToNormalizedSourceRect(source));
    QSGGeometry *geometry = node->geometry();
    if (geometry->vertexCount() != static_cast<int>(cut.size()))
        geometry->allocate(static_cast<int>(cut.size()));
    QSGGeometry::TexturedPoint2D *v = geometry->vertexDataAsTexturedPoint2D();
    for (const CutVertex &c : cut)
        (v++)->set(static_cast<float>(c.position.x()), static_cast<float>(c.position.y()),
                   static_cast<float>(c.texCoord.x()), static_cast<float>(c.texCoord.y()));
    node->markDirty(QSGNode::DirtyGeometry);
}

void TapeNode::placeBar(std::size_t &used, QSGTexture *texture, const SpritePiece &piece) {
    if (used == barNodes_.size()) {
        QSGGeometryNode *node = makePiece(texture);
        bars_->appendChildNode(node);
        barNodes_.push_back(node);
    }
    setPiece(barNodes_[used++], texture, piece.target, piece.source);
}

void TapeNode::trimBars(std::size_t used) {
    while (barNodes_.size() > used) {
        QSGGeometryNode *node = barNodes_.back();
        barNodes_.pop_back();
        bars_->removeChildNode(node);
        delete node;
    }
}

void TapeNode::trimLetters(std::size_t used) {
    while (letterNodes_.size() > used) {
        QSGOpacityNode *node = letterNodes_.back();
        letterNodes_.pop_back();
        letters_->removeChildNode(node);
        delete node; // and its image node, which it owns as a child
    }
}

void TapeNode::update(TapeSprites &sprites, const TapeLayout &layout, QSizeF size, qreal dpr) {
    if (dpr != dpr_) {
        // Every sprite is made anew at the new ratio; the nodes showing the old ones go first.
        trimBars(0);
        trimLetters(0);
        qDeleteAll(textures_);
        textures_.clear();
        frameSerial_ = 0;
        dpr_ = dpr;
    }
    const TapeSprites::Frame &frame = sprites.frame(layout, size, dpr, frameSerial_);
    const QRectF box(QPointF(0, 0), size);
    if (frame.serial != frameSerial_) {
        const auto make = [this](const QImage &image) {
            return window_->createTextureFromImage(image, QQuickWindow::TextureHasAlphaChannel);
        };
        QSGTexture *under = make(frame.under);
        QSGTexture *over = make(frame.over);
        under_->setTexture(under);
        while (QSGNode *old = over_->firstChild()) {
            over_->removeChildNode(old);
            delete old;
        }
        for (const QRect &part : frame.overParts) {
            QSGImageNode *node = makeImageNode(window_);
            node->setTexture(over);
            node->setRect(QRectF(part.topLeft() / dpr, QSizeF(part.size()) / dpr));
            node->setSourceRect(part);
            over_->appendChildNode(node);
        }
        dropFrameTextures();
        underTexture_ = under;
        overTexture_ = over;
        frameSerial_ = frame.serial;
        // The textures hold the pictures until they are uploaded; two window-wide pictures
        // need not be kept beside them.
        sprites.releaseFramePictures();
    }
    under_->setRect(box);
    updateShape(size);

    std::size_t used = 0;
    for (const TapeBar &bar : layout.bars) {
        if (bar.rect.right() < -tapeBarHeight || bar.rect.left() > size.width() + tapeBarHeight)
            continue;
        const bool narrow = TapeSprites::isNarrow(bar);
        // A wide bar is cut from a capsule drawn over its glow; a narrow one, whose ends are
        // tighter, lays its own picture over the glow's pieces.
        const TapeSprites::Bar &sprite = narrow
                                             ? sprites.barGlow(bar.longTone, bar.sounding, dpr)
                                             : sprites.barWithGlow(bar.longTone, bar.sounding, dpr);
        QSGTexture *spriteTexture = texture(sprite.image, true);
        const BarPieces pieces = TapeSprites::barPieces(bar, sprite, dpr);
        for (std::size_t i = 0; i < pieces.count; ++i)
            placeBar(used, spriteTexture, snapped(pieces.pieces[i], dpr));
        if (narrow) {
            const QImage &shape = sprites.narrowBar(bar, dpr);
            constexpr double m = TapeSprites::narrowMargin;
            placeBar(used, texture(shape, true),
                     {bar.rect.adjusted(-m, -m, m, m), QRectF(QPointF(0, 0), shape.size())});
        }
    }
    trimBars(used);

    std::size_t placed = 0;
    for (const TapeLetter &letter : layout.letters) {
        const TapeSprites::Letter &sprite = sprites.letter(letter.ch, dpr);
        QSGTexture *glyph = texture(sprite.image, true);
        QSGOpacityNode *holder = nullptr;
        if (placed < letterNodes_.size()) {
            holder = letterNodes_[placed];
        } else {
            holder = new QSGOpacityNode;
            holder->appendChildNode(makePiece(glyph));
            letters_->appendChildNode(holder);
            letterNodes_.push_back(holder);
        }
        ++placed;
        holder->setOpacity(letter.opacity);
        // Whole device pixels keep the letters as sharp as their sprite.
        const QPointF topLeft(snap(letter.x - sprite.anchor.x(), dpr),
                              snap(letter.baseline - sprite.anchor.y(), dpr));
        setPiece(static_cast<QSGGeometryNode *>(holder->firstChild()), glyph,
                 QRectF(topLeft, QSizeF(sprite.image.size()) / dpr),
                 QRectF(QPointF(0, 0), glyph->textureSize()));
    }
    trimLetters(placed);
}

} // namespace tonikey::ui
