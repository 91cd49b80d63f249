/*
 * Draws a character above its Morse marks, with their glows, into one image and shows it as a
 * scene graph texture that items with the same look can share. A changed property emits
 * `lookChanged`, which recomputes the implicit size and requests a repaint; `updatePaintNode` then
 * fetches the texture for the current look and hands it to the node. `layoutFor` serves both the
 * item's size and the painting, which keeps the two in step. Glows reach past the item's bounds,
 * into a margin around the picture.
 */
#include "livre_char_picture.h"

#include "ui/glyph_metrics.h"
#include "ui/shared_pictures.h"
#include "ui/soft_glow.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace tonikey::ui {

namespace {

// The marks are those of a MorseGlyph of size xs, their glows as its glows.
int markUnit() {
    return GlyphMetrics::unitFor(QStringLiteral("xs"));
}
qreal markSpread() {
    // At least 2: a unit of 4 would give 1.8 and is raised, a unit of 6 gives 2.7.
    return std::max(2.0, markUnit() * 0.45);
}
constexpr qreal markGlowOpacity = 0.55;

using PictureKey = std::pair<const QQuickWindow *, QString>;

// The window is part of the key because a texture belongs to the scene graph of the window that
// created it.
SharedPictures<PictureKey, LivreCharPicture::Texture> pictures;

QString keyOf(const LivreCharPicture::Look &look, qreal dpr) {
    // The separator keeps neighbouring fields from running together, so "AB" with "C" differs from
    // "A" with "BC". Each field of the look must enter the key, or two different looks would share
    // one picture.
    QString key = look.ch + u'\x1f' + look.pattern + u'\x1f' + look.font.key() + u'\x1f' +
                  QString::number(dpr) + u'\x1f' + QString::number(look.glowSpread) + u'\x1f' +
                  (look.dim ? u'1' : u'0');
    for (const QColor &c : {look.ink, look.glowColor, look.dotColor, look.dashColor, look.dotGlow,
                            look.dashGlow, look.dimColor})
        key += u'\x1f' + QString::number(c.rgba64().toArgb32(), 16);
    return key;
}

} // namespace

LivreCharPicture::Texture::~Texture() {
    // The picture owns its texture, and nodes only borrow it.
    delete texture;
}

std::shared_ptr<LivreCharPicture::Texture> LivreCharPicture::textureFor(QQuickWindow *window,
                                                                        const Look &look) {
    const qreal dpr = window->effectiveDevicePixelRatio();
    const PictureKey key{window, keyOf(look, dpr)};
    return pictures.get(key, [&] {
        const auto layout = layoutFor(look.font, look.ch, look.pattern, look.glowSpread);
        const QImage image = paint(look, dpr);
        auto picture = std::make_shared<Texture>();
        // Starts left of and above the item by the margin. The size comes from the image's whole
        // pixels, so 81 pixels at a ratio of 2 cover 40.5 units and the picture is not stretched.
        picture->rect =
            QRectF(-layout.margin, -layout.margin, image.width() / dpr, image.height() / dpr);
        picture->texture = window->createTextureFromImage(image, QQuickWindow::TextureCanUseAtlas);
        picture->texture->setFiltering(QSGTexture::Linear);
        return picture;
    });
}

LivreCharPicture::Node::Node(QQuickWindow *window) : image_(window->createImageNode()) {
    // Other nodes may show the same texture, so this one must not delete it when it goes.
    image_->setOwnsTexture(false);
    image_->setFiltering(QSGTexture::Linear);
    appendChildNode(image_);
}

void LivreCharPicture::Node::use(std::shared_ptr<Texture> texture, QPointF origin) {
    if (texture == texture_ && origin == origin_)
        return;
    if (texture != texture_) {
        // Holding the shared pointer keeps the texture alive for as long as this node draws from
        // it.
        texture_ = std::move(texture);
        image_->setTexture(texture_->texture);
        image_->setSourceRect(QRectF(QPointF(), texture_->texture->textureSize()));
    }
    origin_ = origin;
    // A new origin alone only moves the rectangle and leaves the texture in place.
    image_->setRect(texture_->rect.translated(origin));
}

LivreCharPicture::LivreCharPicture(QQuickItem *parent) : QQuickItem(parent) {
    // Without this flag Qt Quick does not call `updatePaintNode`.
    setFlag(ItemHasContents);
    connect(this, &LivreCharPicture::lookChanged, this, &LivreCharPicture::relayout);
    connect(this, &LivreCharPicture::lookChanged, this, [this] { update(); });
    // Gives the item its implicit size before any property has changed.
    relayout();
}

LivreCharPicture::Layout LivreCharPicture::layoutFor(const QFont &font, const QString &ch,
                                                     const QString &pattern, qreal glowSpread) {
    // One line laid out as a Text lays it out.
    QTextLayout text(ch, font);
    text.beginLayout();
    QTextLine line = text.createLine();
    // Wide enough that the text does not wrap, so the natural width below is that of the whole
    // text.
    line.setLineWidth(1e6);
    text.endLayout();
    const QSizeF letter(line.naturalTextWidth(), line.height());
    const qreal marksWidth = GlyphMetrics::widthUnits(pattern) * markUnit();
    // The wider of letter and marks counts: 20 and 34 give a width of 40, with 3 on each side. Of
    // the 6 added to the height, `paint` puts 4 between letter and marks, which leaves 2 below.
    const QSizeF size(std::max(letter.width(), marksWidth) + 6, letter.height() + markUnit() + 6);
    // The larger spread decides, rounded up with one unit to spare: spreads of 2 and 6.5 give a
    // margin of 8.
    return {letter, size, std::ceil(std::max(markSpread(), glowSpread)) + 1, line.ascent()};
}

QRectF LivreCharPicture::glowShape(const Layout &layout) {
    // Half the letter's height, centred on it.
    const QSizeF shape(layout.letter.width(), layout.letter.height() * 0.5);
    return QRectF(QPointF((layout.size.width() - shape.width()) / 2, layout.letter.height() / 4),
                  shape);
}

QImage LivreCharPicture::paint(const Look &look, qreal dpr) {
    const Layout layout = layoutFor(look.font, look.ch, look.pattern, look.glowSpread);
    const QSizeF logical = layout.size + QSizeF(2 * layout.margin, 2 * layout.margin);
    // Rounded up so that no part of a pixel is cut off: 40.5 units at a ratio of 1.5 are 60.75
    // pixels and become 61.
    QImage image(int(std::ceil(logical.width() * dpr)), int(std::ceil(logical.height() * dpr)),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    // A new QImage holds undefined pixels until it is filled.
    image.fill(Qt::transparent);
    const QPointF origin(layout.margin, layout.margin);

    const int unit = markUnit();
    const qreal marksLeft =
        (layout.size.width() - GlyphMetrics::widthUnits(look.pattern) * unit) / 2;
    const qreal marksTop = layout.letter.height() + 4;
    const auto marks = GlyphMetrics::layout(look.pattern);
    // Mark positions and widths come in units and are scaled here; the height is one unit, so half
    // a unit as radius rounds the ends fully.
    const auto markRect = [&](const GlyphMark &m) {
        return QRectF(origin.x() + marksLeft + m.x * unit, origin.y() + marksTop, m.width * unit,
                      unit);
    };
    // Glows are painted before marks and letter, which then lie on top of them.
    if (look.glowSpread > 0 && look.glowColor.alpha() > 0) {
        const QRectF shape = glowShape(layout).translated(origin);
        SoftGlow::paint(image, shape, std::min(shape.width(), shape.height()) / 2, look.glowSpread,
                        look.glowColor, 1.0);
    }
    if (!look.dim) {
        for (const GlyphMark &m : marks)
            SoftGlow::paint(image, markRect(m), unit / 2.0, markSpread(),
                            m.dash ? look.dashGlow : look.dotGlow, markGlowOpacity);
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const GlyphMark &m : marks) {
        // Dimming overrides the difference in colour between dots and dashes.
        painter.setBrush(look.dim ? look.dimColor : m.dash ? look.dashColor : look.dotColor);
        painter.drawRoundedRect(markRect(m), unit / 2.0, unit / 2.0);
    }
    painter.setFont(look.font);
    // Text is drawn with the pen, which was switched off for the marks.
    painter.setPen(look.ink);
    // The point given to `drawText` is on the baseline, hence the ascent added to the top.
    painter.drawText(QPointF(origin.x() + (layout.size.width() - layout.letter.width()) / 2,
                             origin.y() + layout.ascent),
                     look.ch);
    return image;
}

void LivreCharPicture::relayout() {
    const Layout next = layoutFor(m_font, m_ch, m_pattern, m_glowSpread);
    // Compared before `m_layout` is overwritten, and announced after it, so listeners read the new
    // layout. Only the letter's size counts: a change of glow spread alone stays silent.
    const bool moved = next.letter != m_layout.letter;
    m_layout = next;
    setImplicitSize(m_layout.size.width(), m_layout.size.height());
    if (moved)
        emit layoutChanged();
}

LivreCharPicture::Look LivreCharPicture::look() const {
    // Filled by position, so the order must match the members of `Look`; two swapped colours would
    // still compile.
    return {m_ch,        m_pattern, m_font,     m_ink,      m_glowColor,  m_dotColor,
            m_dashColor, m_dotGlow, m_dashGlow, m_dimColor, m_glowSpread, m_dim};
}

void LivreCharPicture::itemChange(ItemChange change, const ItemChangeData &data) {
    // A picture is made for the screen's pixel ratio; another screen wants another picture.
    if (change == ItemDevicePixelRatioHasChanged)
        update();
    QQuickItem::itemChange(change, data);
}

// Runs while the scene graph synchronises and the GUI thread waits, which is why the item's
// properties can be read here.
QSGNode *LivreCharPicture::updatePaintNode(QSGNode *old, UpdatePaintNodeData *) {
    if (!window() || (m_ch.isEmpty() && m_pattern.isEmpty())) {
        // An item with nothing to show must delete its old node itself before returning null.
        delete old;
        return nullptr;
    }
    // The cast holds because the only node this method returns is a `Node`.
    auto *node = static_cast<Node *>(old);
    if (!node)
        node = new Node(window());
    node->use(textureFor(window(), look()));
    return node;
}

} // namespace tonikey::ui
