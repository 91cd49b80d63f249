#pragma once

#include "ui/tape/tape_layout.h"
#include "ui/tape/tape_sprites.h"

#include <QHash>
#include <QPointF>
#include <QSGNode>
#include <vector>

class QQuickWindow;
class QSGClipNode;
class QSGGeometryNode;
class QSGImageNode;
class QSGOpacityNode;
class QSGTexture;
class QSGTransformNode;

namespace tonikey::ui {

// The scene-graph form of a Tape frame: the fixed layers as two textured rectangles re-made only
// on resize, each bar as a few pieces of a pre-rendered sprite and each letter as its sprite
// under an opacity, all kept inside the frame's rounded box. A frame only moves pieces; the
// textures are made once per sprite. No shader effect is involved. Where the renderer draws
// geometry of its own, a piece reaching past the rounded box is cut to it, so the window needs no
// stencil buffer; the software renderer, which draws only the nodes the window makes, gets image
// nodes under a clip instead (it clips to the box's rectangle).
class TapeNode : public QSGNode {
public:
    explicit TapeNode(QQuickWindow *window);
    ~TapeNode() override;
    TapeNode(const TapeNode &) = delete;
    TapeNode &operator=(const TapeNode &) = delete;

    void update(TapeSprites &sprites, const TapeLayout &layout, QSizeF size, qreal dpr);

private:
    QSGTexture *texture(const QImage &image, bool atlas);
    void dropFrameTextures();
    void updateShape(QSizeF size);
    QSGGeometryNode *makePiece(QSGTexture *texture);
    void setPiece(QSGGeometryNode *node, QSGTexture *texture, const QRectF &target,
                  const QRectF &source);
    void placeBar(std::size_t &used, QSGTexture *texture, const SpritePiece &piece);
    void trimBars(std::size_t used);
    void trimLetters(std::size_t used);

    QQuickWindow *window_;
    const bool cut_; // pieces are cut to the rounded box rather than clipped by a stencil
    qreal dpr_ = 0;
    QHash<qint64, QSGTexture *> textures_; // the sprites', by the image's cache key
    quint64 frameSerial_ = 0;
    QSGTexture *underTexture_ = nullptr;
    QSGTexture *overTexture_ = nullptr;
    // Holders are transform nodes that do not move: the software renderer places a node added
    // to a drawn tree by the state of its parent, which it records for transform nodes but not
    // for plain ones.
    QSGImageNode *under_;
    QSGTransformNode *over_;      // the over layer's parts
    QSGClipNode *clip_ = nullptr; // only for the software renderer
    QSGTransformNode *bars_;
    QSGTransformNode *letters_;
    std::vector<QSGGeometryNode *> barNodes_;
    std::vector<QSGOpacityNode *> letterNodes_;
    QSizeF shapeSize_;
    std::vector<QPointF> outline_;
};

} // namespace tonikey::ui
