#pragma once

#include "audio/element_decoder.h"

#include <QAbstractItemModel>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace tonikey::ui {

// A character as the teleprinter shows it: a prosign without its angle brackets.
QString shownCharacter(const QString &ch);
inline const QString unreadableMark = QStringLiteral("*");

// The decoder's output as the teleprinter lays it out on paper of a given width: lines (the top
// rows) of characters (each line's children), placed as a Flow of the words would place them,
// with the caret after the last word. A view then makes only the lines it shows, so a long text
// costs a screenful of items and, here, a few bytes per character. Following the output changes
// only what changed: a new character inserts one row in its line (or a line, when its word
// wraps), the error sign removes rows; only a new width or font lays everything out again.
class TeleprinterModel : public QAbstractItemModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The free keying model owns its teleprinter")
    // The paper's width; 0 lays every word on one line.
    Q_PROPERTY(qreal width READ width WRITE setWidth NOTIFY widthChanged)
    // The characters' font, which gives their sizes (as LivreCharPicture lays them out).
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)
    // From the top of the first line to the bottom of the caret.
    Q_PROPERTY(qreal contentHeight READ contentHeight NOTIFY geometryChanged)
    // What the caret takes below the last line when it wraps onto a line of its own.
    Q_PROPERTY(qreal trailingHeight READ trailingHeight NOTIFY geometryChanged)
    Q_PROPERTY(QPointF caret READ caret NOTIFY geometryChanged)
    Q_PROPERTY(qreal lineSpacing READ lineSpacing CONSTANT)
    Q_PROPERTY(QSizeF caretSize READ caretSize CONSTANT)

public:
    enum Role {
        EntryIndexRole = Qt::UserRole + 1,
        CharRole,
        PatternRole,
        TypedRole,
        UnreadableRole,
        TooltipRole,
        LetterXRole,    // a character's left edge in its line
        LineHeightRole, // a line's height
    };
    Q_ENUM(Role)

    // The gaps of the Flow the words used to sit in: 14 px between items and lines, and a word's
    // own 16 px on its right, which make 30 px between words.
    static constexpr qreal itemSpacing = 14;
    static constexpr qreal wordPadding = 16;
    static constexpr qreal caretWidth = 16;
    static constexpr qreal caretHeight = 30;

    explicit TeleprinterModel(QObject *parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    qreal width() const { return width_; }
    void setWidth(qreal width);
    QFont font() const { return font_; }
    void setFont(const QFont &font);
    qreal contentHeight() const;
    qreal trailingHeight() const;
    QPointF caret() const { return caret_; }
    static qreal lineSpacing() { return itemSpacing; }
    static QSizeF caretSize() { return {caretWidth, caretHeight}; }

    // Brings the text to `output`, keeping the rows of the part both share.
    void follow(const QList<audio::DecodedEntry> &output);
    // The character the last change added, which pops in as it appears; -1 when the last change
    // added none (an erase, or the same text laid out anew).
    int freshEntry() const { return fresh_; }
    // A character's box, as LivreCharPicture lays it out in the current font.
    QSizeF letterSize(const audio::DecodedEntry &entry);
    const QList<audio::DecodedEntry> &shown() const { return shown_; }

signals:
    void widthChanged();
    void fontChanged();
    void geometryChanged();

private:
    // A word: a run of entries between word spaces.
    struct Word {
        int firstEntry;
        int letters;
        qreal width; // its characters and its padding
        qreal height;
    };
    struct Letter {
        int entry;
        float x;
        friend bool operator==(const Letter &, const Letter &) = default;
    };
    struct Line {
        int firstWord;
        qreal y;
        qreal height;
        std::vector<Letter> letters;
    };

    void addEntry(int entry);
    std::vector<Line> layOut(int firstLine);
    void applyFrom(int firstLine, std::vector<Line> fresh, int firstChangedEntry);
    void rebuild(const QList<audio::DecodedEntry> &output);
    void placeCaret();
    int lineOfWord(int word) const;

    qreal width_ = 0;
    QFont font_;
    QList<audio::DecodedEntry> shown_;
    std::vector<Word> words_;
    std::vector<Line> lines_;
    QHash<QString, QSizeF> sizes_; // by character and pattern, for the current font
    QPointF caret_;
    bool caretWrapped_ = false;
    int fresh_ = -1;
};

} // namespace tonikey::ui
