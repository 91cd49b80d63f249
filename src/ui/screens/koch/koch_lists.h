#pragma once

#include "state/alignment.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tonikey::ui {

// One chip of the Koch strip (every character of the Koch order) and, for the lesson's
// characters, one tile of the side grid.
struct KochChip {
    QString ch;
    QString pattern;
    bool learned = false; // in the lesson
    bool isNew = false;   // the lesson's new character
    // A learned character other than the new one, with at least three recent outcomes, shows a
    // track filled to its mastery (1 − error rate).
    bool hasTrack = false;
    double mastery = 0;

    bool operator==(const KochChip &) const = default;
};

class KochChipList : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by KochModel")

public:
    enum Role { Ch = Qt::UserRole + 1, Pattern, Tooltip, Learned, IsNew, HasTrack, Mastery };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<KochChip> &chips() const { return chips_; }
    // Rows keep their place (the Koch order never changes); only changed rows are announced.
    void update(const QList<KochChip> &chips);

private:
    QList<KochChip> chips_;
};

// One aligned token of a graded copy, as the comparison shows it.
class AlignmentList : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by a view model")

public:
    enum EntryMark { Ok, Wrong, Missing, Extra };
    Q_ENUM(EntryMark)
    // `token`: the expected token, or the typed one for an extra entry, without angle brackets;
    // `typedToken`: what was typed in its place (shown under a wrong entry); `space`: the entry
    // stands for a word space.
    enum Role { Token = Qt::UserRole + 1, TypedToken, Mark, Space };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void reset(const QList<state::AlignmentEntry> &entries);
    const QList<state::AlignmentEntry> &entries() const { return entries_; }

private:
    QList<state::AlignmentEntry> entries_;
};

// A token as shown: angle brackets removed ("<SK>" reads SK).
QString shownToken(const QString &token);

} // namespace tonikey::ui
