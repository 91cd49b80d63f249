/*
 * Two flat list models feed the Koch screen, one with character chips and one with the graded
 * comparison. Chips are compared row by row so that unchanged delegates stay untouched, while a
 * comparison is replaced whole. Both return an empty value for a row past the end or an unknown
 * role.
 */
#include "ui/screens/koch/koch_lists.h"

#include "morse/morse.h"

namespace tonikey::ui {

QString shownToken(const QString &token) {
    // A single character is returned as it is, so a lone "<" is not stripped to nothing.
    if (token.size() <= 1)
        return token;
    QString shown = token;
    return shown.remove(QLatin1Char('<')).remove(QLatin1Char('>'));
}

int KochChipList::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(chips_.size());
}

QVariant KochChipList::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= chips_.size())
        return {};
    const KochChip &chip = chips_[index.row()];
    switch (role) {
    case Ch:
        return chip.ch;
    case Pattern:
        return chip.pattern;
    case Tooltip:
        return chip.ch + QStringLiteral("  ") + morse::displayPattern(chip.pattern);
    case Learned:
        return chip.learned;
    case IsNew:
        return chip.isNew;
    case HasTrack:
        return chip.hasTrack;
    case Mastery:
        return chip.mastery;
    default:
        return {};
    }
}

QHash<int, QByteArray> KochChipList::roleNames() const {
    return {{Ch, "ch"},       {Pattern, "pattern"},   {Tooltip, "tooltip"}, {Learned, "learned"},
            {IsNew, "isNew"}, {HasTrack, "hasTrack"}, {Mastery, "mastery"}};
}

void KochChipList::update(const QList<KochChip> &chips) {
    // A different length resets the model, since the row-by-row path below announces only changed
    // contents, not inserted or removed rows.
    if (chips.size() != chips_.size()) {
        beginResetModel();
        chips_ = chips;
        endResetModel();
        return;
    }
    for (qsizetype i = 0; i < chips.size(); ++i) {
        if (chips[i] == chips_[i])
            continue;
        chips_[i] = chips[i];
        // No role list is given, which tells views that any role of the row may have changed.
        emit dataChanged(index(int(i)), index(int(i)));
    }
}

int AlignmentList::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(entries_.size());
}

QVariant AlignmentList::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= entries_.size())
        return {};
    const state::AlignmentEntry &entry = entries_[index.row()];
    const QString token = entry.mark == state::Mark::Extra ? entry.actual.value_or(QString())
                                                           : entry.expected.value_or(QString());
    switch (role) {
    case Token:
        return shownToken(token);
    case TypedToken:
        return shownToken(entry.actual.value_or(QString()));
    // Leaves as a plain number that QML names through `EntryMark`, so both enums must keep the
    // same order.
    case Mark:
        return int(entry.mark);
    case Space:
        // Compares the raw token, before `shownToken` removes anything from it.
        return token == morse::wordSeparator;
    default:
        return {};
    }
}

QHash<int, QByteArray> AlignmentList::roleNames() const {
    return {{Token, "token"}, {TypedToken, "typedToken"}, {Mark, "mark"}, {Space, "space"}};
}

void AlignmentList::reset(const QList<state::AlignmentEntry> &entries) {
    beginResetModel();
    entries_ = entries;
    endResetModel();
}

} // namespace tonikey::ui
