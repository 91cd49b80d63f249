#pragma once

#include <QColor>
#include <QFont>
#include <QQuickItem>
#include <QSGNode>
#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>

class QSGImageNode;
class QSGTexture;

namespace tonikey::ui {

// A settled teleprinter character as one picture: the letter in its ink over its halo, with its
// Morse code beneath it in glowing dots and dashes, laid out as a Text over a MorseGlyph of size xs
// would be. A screenful of text is then a few hundred textured quads from one atlas, drawn
// together, instead of a text node, marks and glows for every character; pictures alike are shared.
class LivreCharPicture : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString ch MEMBER m_ch NOTIFY lookChanged)
    Q_PROPERTY(QString pattern MEMBER m_pattern NOTIFY lookChanged)
    Q_PROPERTY(QFont font MEMBER m_font NOTIFY lookChanged)
    Q_PROPERTY(QColor ink MEMBER m_ink NOTIFY lookChanged)
    // The halo behind the letter.
    Q_PROPERTY(QColor glowColor MEMBER m_glowColor NOTIFY lookChanged)
    Q_PROPERTY(qreal glowSpread MEMBER m_glowSpread NOTIFY lookChanged)
    // Unreadable: the marks in `dimColor`, without their glow.
    Q_PROPERTY(bool dim MEMBER m_dim NOTIFY lookChanged)
    Q_PROPERTY(QColor dotColor MEMBER m_dotColor NOTIFY lookChanged)
    Q_PROPERTY(QColor dashColor MEMBER m_dashColor NOTIFY lookChanged)
    Q_PROPERTY(QColor dotGlow MEMBER m_dotGlow NOTIFY lookChanged)
    Q_PROPERTY(QColor dashGlow MEMBER m_dashGlow NOTIFY lookChanged)
    Q_PROPERTY(QColor dimColor MEMBER m_dimColor NOTIFY lookChanged)
    // The letter's own box (a Text's implicit size) and the marks' top, for what is laid out
    // around the picture.
    Q_PROPERTY(QSizeF letterSize READ letterSize NOTIFY layoutChanged)
    Q_PROPERTY(qreal marksTop READ marksTop NOTIFY layoutChanged)

public:
    explicit LivreCharPicture(QQuickItem *parent = nullptr);

    // The look of one picture, everything that tells two pictures apart.
    struct Look {
        QString ch;
        QString pattern;
        QFont font;
        QColor ink, glowColor, dotColor, dashColor, dotGlow, dashGlow, dimColor;
        qreal glowSpread = 0;
        bool dim = false;
    };
    struct Layout {
        QSizeF letter; // the letter's advance and line height
        QSizeF size;   // the character's box: the letter over its marks, as laid out live
        qreal margin;  // how far the glows may reach past that
        qreal ascent;
    };
    static Layout layoutFor(const QFont &font, const QString &ch, const QString &pattern,
                            qreal glowSpread);
    // The shape the letter's halo surrounds (rounded by half its shorter side).
    static QRectF glowShape(const Layout &layout);
    // The picture of `look` at `dpr`, `margin` logical pixels larger than the item on each side.
    static QImage paint(const Look &look, qreal dpr);

    // A look's picture in a window, shared by every node drawing it while one does.
    struct Texture {
        QSGTexture *texture = nullptr;
        QRectF rect; // in the character's logical pixels
        ~Texture();
    };
    static std::shared_ptr<Texture> textureFor(QQuickWindow *window, const Look &look);

    // A node drawing one picture, its character's box at `origin`; every scene graph backend
    // draws it, the software one too.
    class Node : public QSGNode {
    public:
        explicit Node(QQuickWindow *window);
        void use(std::shared_ptr<Texture> texture, QPointF origin = {});

    private:
        QSGImageNode *image_; // a child, deleted with this node
        std::shared_ptr<Texture> texture_;
        QPointF origin_;
    };

    QSizeF letterSize() const { return m_layout.letter; }
    qreal marksTop() const { return m_layout.letter.height() + 4; }

signals:
    void lookChanged();
    void layoutChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    void relayout();
    Look look() const;

    QString m_ch;
    QString m_pattern;
    QFont m_font;
    QColor m_ink{Qt::white};
    QColor m_glowColor{Qt::transparent};
    qreal m_glowSpread = 0;
    bool m_dim = false;
    QColor m_dotColor, m_dashColor, m_dotGlow, m_dashGlow, m_dimColor;
    Layout m_layout{};
};

} // namespace tonikey::ui
