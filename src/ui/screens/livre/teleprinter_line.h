#pragma once

#include "ui/screens/livre/teleprinter_model.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <vector>

class QVariantAnimation;

namespace tonikey::ui {

// One line of the teleprinter as a single item: its characters drawn as their pictures
// (LivreCharPicture), with the character just made popping in — a little larger and higher, its
// ink easing from white, its glow wider while it is the newest — for 400 ms. A click on a
// character plays it; hovering one names it. A screenful of text is then a dozen items however
// many characters it holds.
class TeleprinterLine : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tonikey::ui::TeleprinterModel *lines READ lines WRITE setLines NOTIFY linesChanged)
    // Which of the lines' rows this is.
    Q_PROPERTY(int row READ row WRITE setRow NOTIFY rowChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY lookChanged)
    // The ink of keyed, typed and unreadable characters, and the white a new one starts from.
    Q_PROPERTY(QColor ink MEMBER ink_ NOTIFY lookChanged)
    Q_PROPERTY(QColor typedInk MEMBER typedInk_ NOTIFY lookChanged)
    Q_PROPERTY(QColor badInk MEMBER badInk_ NOTIFY lookChanged)
    Q_PROPERTY(QColor flashInk MEMBER flashInk_ NOTIFY lookChanged)
    Q_PROPERTY(QColor glowColor MEMBER glowColor_ NOTIFY lookChanged)
    Q_PROPERTY(QColor badGlowColor MEMBER badGlowColor_ NOTIFY lookChanged)
    Q_PROPERTY(QColor dotColor MEMBER dotColor_ NOTIFY lookChanged)
    Q_PROPERTY(QColor dashColor MEMBER dashColor_ NOTIFY lookChanged)
    Q_PROPERTY(QColor dotGlow MEMBER dotGlow_ NOTIFY lookChanged)
    Q_PROPERTY(QColor dashGlow MEMBER dashGlow_ NOTIFY lookChanged)
    Q_PROPERTY(QColor dimColor MEMBER dimColor_ NOTIFY lookChanged)
    // The character under the pointer (its entry, -1 for none), its box and its tool tip.
    Q_PROPERTY(int hoveredEntry READ hoveredEntry NOTIFY hoverChanged)
    Q_PROPERTY(QRectF hoveredRect READ hoveredRect NOTIFY hoverChanged)
    Q_PROPERTY(QString hoveredTip READ hoveredTip NOTIFY hoverChanged)
    // A character is still popping in.
    Q_PROPERTY(bool settling READ settling NOTIFY settlingChanged)
    // The line's characters, for assistive technology.
    Q_PROPERTY(QString text READ text NOTIFY lettersChanged)

public:
    static constexpr int popMs = 400;
    static constexpr qreal restingGlowSpread = 8;
    static constexpr qreal freshGlowSpread = 14;

    explicit TeleprinterLine(QQuickItem *parent = nullptr);
    ~TeleprinterLine() override;

    TeleprinterModel *lines() const { return lines_; }
    void setLines(TeleprinterModel *lines);
    int row() const { return row_; }
    void setRow(int row);
    QFont font() const { return font_; }
    void setFont(const QFont &font);
    int hoveredEntry() const;
    QRectF hoveredRect() const;
    QString hoveredTip() const;
    bool settling() const { return !pops_.empty(); }
    QString text() const;

    // The characters as laid out: each one's entry and box in the line.
    int letterCount() const { return int(letters_.size()); }
    int entryAt(int letter) const { return letters_.at(letter).entry; }
    QRectF letterRect(int letter) const;
    bool isPopping(int entry) const { return popOf(entry) != nullptr; }

signals:
    void linesChanged();
    void rowChanged();
    void lookChanged();
    void hoverChanged();
    void settlingChanged();
    void lettersChanged();
    void letterClicked(int entry);

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    void hoverEnterEvent(QHoverEvent *event) override;
    void hoverMoveEvent(QHoverEvent *event) override;
    void hoverLeaveEvent(QHoverEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;

private:
    struct Letter {
        int entry;
        qreal x;
        QString ch;
        QString pattern;
        bool typed;
        bool unreadable;
        QSizeF size;
    };
    struct Pop {
        int entry;
        std::unique_ptr<QVariantAnimation> clock;
    };

    void reload();
    int letterAt(QPointF pos) const;
    void hover(int letter);
    const Pop *popOf(int entry) const;
    void startPop(int entry);
    void endPop(int entry);

    QPointer<TeleprinterModel> lines_;
    QList<QMetaObject::Connection> watching_;
    int row_ = -1;
    QFont font_;
    QColor ink_, typedInk_, badInk_, flashInk_{Qt::white}, glowColor_, badGlowColor_, dotColor_,
        dashColor_, dotGlow_, dashGlow_, dimColor_;
    std::vector<Letter> letters_;
    std::vector<Pop> pops_;
    int hovered_ = -1; // a letter's place in the line
    int pressedEntry_ = -1;
    bool complete_ = false;
    // What the next frame must redo: the characters' nodes, and their pictures.
    bool lettersDirty_ = true;
    bool picturesDirty_ = true;
};

} // namespace tonikey::ui
