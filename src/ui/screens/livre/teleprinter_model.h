#pragma once

#include "audio/element_decoder.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace tonikey::ui {

// A character as the teleprinter shows it: a prosign without its angle brackets.
QString shownCharacter(const QString &ch);
inline const QString unreadableMark = QStringLiteral("*");

// The characters of one teleprinter word, in order.
class TeleprinterWord : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Words belong to a TeleprinterModel")

public:
    enum Role {
        EntryIndexRole = Qt::UserRole + 1,
        CharRole,
        PatternRole,
        TypedRole,
        UnreadableRole,
        TooltipRole
    };
    Q_ENUM(Role)

    struct Letter {
        int entryIndex = 0; // in the decoder's output
        QString ch;         // as shown: angle brackets removed
        QString pattern;
        bool typed = false;
        bool unreadable = false;
        QString tooltip;
    };

    explicit TeleprinterWord(QObject *parent = nullptr) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<Letter> &letters() const { return letters_; }
    void append(Letter letter);
    // Drops the letters from `row` on.
    void truncate(int row);

private:
    QList<Letter> letters_;
};

// The decoder's output as the teleprinter shows it: words (runs of entries between word spaces),
// each a model of its characters. Following the output changes only the rows that changed: a new
// character inserts one row, the error sign removes one, so the view never rebuilds what it shows.
class TeleprinterModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The free keying model owns its teleprinter")

public:
    enum Role { LettersRole = Qt::UserRole + 1 };
    Q_ENUM(Role)

    explicit TeleprinterModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    TeleprinterWord *word(int row) const;
    // Brings the words to `output`, keeping the rows of the part both share.
    void follow(const QList<audio::DecodedEntry> &output);

private:
    void dropFrom(int entryIndex);
    void add(const audio::DecodedEntry &entry, int entryIndex, bool notify);

    QList<TeleprinterWord *> words_; // children of this model
    QList<audio::DecodedEntry> shown_;
};

} // namespace tonikey::ui
