#include "ui/screens/livre/teleprinter_model.h"

#include "morse/morse.h"

namespace tonikey::ui {

QString shownCharacter(const QString &ch) {
    QString s = ch;
    if (s.size() > 1)
        s.remove(QLatin1Char('<')).remove(QLatin1Char('>'));
    return s;
}

int TeleprinterWord::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(letters_.size());
}

QVariant TeleprinterWord::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= letters_.size())
        return {};
    const Letter &l = letters_[index.row()];
    switch (role) {
    case EntryIndexRole:
        return l.entryIndex;
    case CharRole:
        return l.ch;
    case PatternRole:
        return l.pattern;
    case TypedRole:
        return l.typed;
    case UnreadableRole:
        return l.unreadable;
    case TooltipRole:
        return l.tooltip;
    default:
        return {};
    }
}

QHash<int, QByteArray> TeleprinterWord::roleNames() const {
    return {{EntryIndexRole, "entryIndex"}, {CharRole, "ch"},
            {PatternRole, "pattern"},       {TypedRole, "typed"},
            {UnreadableRole, "unreadable"}, {TooltipRole, "tooltip"}};
}

void TeleprinterWord::append(Letter letter) {
    const int row = int(letters_.size());
    beginInsertRows({}, row, row);
    letters_.append(std::move(letter));
    endInsertRows();
}

void TeleprinterWord::truncate(int row) {
    if (row >= letters_.size())
        return;
    beginRemoveRows({}, row, int(letters_.size()) - 1);
    letters_.resize(row);
    endRemoveRows();
}

TeleprinterModel::TeleprinterModel(QObject *parent) : QAbstractListModel(parent) {}

int TeleprinterModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(words_.size());
}

QVariant TeleprinterModel::data(const QModelIndex &index, int role) const {
    if (role != LettersRole || !index.isValid() || index.row() >= words_.size())
        return {};
    return QVariant::fromValue(words_[index.row()]);
}

QHash<int, QByteArray> TeleprinterModel::roleNames() const {
    return {{LettersRole, "letters"}};
}

TeleprinterWord *TeleprinterModel::word(int row) const {
    return row >= 0 && row < words_.size() ? words_[row] : nullptr;
}

void TeleprinterModel::follow(const QList<audio::DecodedEntry> &output) {
    qsizetype common = 0;
    const qsizetype limit = std::min(output.size(), shown_.size());
    while (common < limit && output[common] == shown_[common])
        ++common;
    if (common == shown_.size() && common == output.size())
        return;
    if (common == 0 && !words_.empty()) {
        // Cleared, or changed from the start: one reset instead of a row per character.
        beginResetModel();
        for (TeleprinterWord *word : std::as_const(words_))
            word->deleteLater(); // a delegate may still hold it until the reset is handled
        words_.clear();
        shown_.clear();
        for (qsizetype i = 0; i < output.size(); ++i)
            add(output[i], int(i), false);
        endResetModel();
        return;
    }
    dropFrom(int(common));
    for (qsizetype i = common; i < output.size(); ++i)
        add(output[i], int(i), true);
}

void TeleprinterModel::dropFrom(int entryIndex) {
    while (!words_.empty()) {
        TeleprinterWord *last = words_.back();
        const auto &letters = last->letters();
        qsizetype keep = letters.size();
        while (keep > 0 && letters[keep - 1].entryIndex >= entryIndex)
            --keep;
        if (keep > 0) {
            last->truncate(int(keep));
            break;
        }
        const int row = int(words_.size()) - 1;
        beginRemoveRows({}, row, row);
        words_.removeLast();
        endRemoveRows();
        last->deleteLater();
    }
    shown_.resize(entryIndex);
}

void TeleprinterModel::add(const audio::DecodedEntry &entry, int entryIndex, bool notify) {
    shown_.append(entry);
    if (entry.isSpace())
        return;
    TeleprinterWord::Letter letter{
        entryIndex,
        shownCharacter(entry.ch),
        entry.pattern,
        entry.typed,
        entry.ch == unreadableMark,
        QStringLiteral("%1: %2. Clique para ouvir.")
            .arg(entry.typed ? QStringLiteral("Digitado") : QStringLiteral("Manipulado"),
                 morse::displayPattern(entry.pattern))};
    // A character continues the last word unless a word space came between them.
    if (!words_.empty() && entryIndex > 0 && !shown_[entryIndex - 1].isSpace()) {
        words_.back()->append(std::move(letter));
        return;
    }
    // The new word holds its first letter before any view sees it.
    auto *word = new TeleprinterWord(this);
    word->append(std::move(letter));
    const int row = int(words_.size());
    if (notify)
        beginInsertRows({}, row, row);
    words_.append(word);
    if (notify)
        endInsertRows();
}

} // namespace tonikey::ui
