#pragma once

#include "ui/screens/livre/livre_char_picture.h"
#include "ui/screens/livre/teleprinter_model.h"

#include <QObject>
#include <QStringList>
#include <initializer_list>
#include <utility>

namespace tonikey::ui::test {

// The teleprinter's text as laid out: words apart by a space, lines by '|' ("CQ DE|PY2"). Words
// are told apart by the word space entry between them.
inline QString shownLines(const TeleprinterModel &model) {
    QStringList lines;
    for (int l = 0; l < model.rowCount(); ++l) {
        const QModelIndex line = model.index(l, 0);
        QString text;
        int last = -1;
        for (int i = 0; i < model.rowCount(line); ++i) {
            const QModelIndex letter = model.index(i, 0, line);
            const int entry = letter.data(TeleprinterModel::EntryIndexRole).toInt();
            if (last >= 0 && entry != last + 1)
                text += u' ';
            text += letter.data(TeleprinterModel::CharRole).toString();
            last = entry;
        }
        lines << text;
    }
    return lines.join(u'|');
}

// A word's width on the paper, its padding included: characters given as (shown, pattern).
inline qreal wordWidth(const QFont &font,
                       std::initializer_list<std::pair<QString, QString>> letters) {
    qreal width = TeleprinterModel::wordPadding;
    for (const auto &[ch, pattern] : letters)
        width += LivreCharPicture::layoutFor(font, ch, pattern, 0).size.width();
    return width;
}

// The rows a model inserts and removes, in order: "+0:2-2" for rows 2 to 2 of line 0,
// "-line1-1" for the line 1, apart by spaces.
class RowChanges {
public:
    explicit RowChanges(const QAbstractItemModel &model) {
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, &context_,
                         [this](const QModelIndex &parent, int first, int last) {
                             note(u'+', parent, first, last);
                         });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, &context_,
                         [this](const QModelIndex &parent, int first, int last) {
                             note(u'-', parent, first, last);
                         });
    }
    QString text() const { return changes_.join(u' '); }
    void clear() { changes_.clear(); }

private:
    void note(QChar sign, const QModelIndex &parent, int first, int last) {
        const QString where =
            parent.isValid() ? QString::number(parent.row()) + u':' : QStringLiteral("line");
        changes_ << sign + where + QString::number(first) + u'-' + QString::number(last);
    }

    QObject context_;
    QStringList changes_;
};

} // namespace tonikey::ui::test
