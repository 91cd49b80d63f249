#pragma once

// The lists the exam screen shows: its past attempts, the sentence being keyed, the receive
// passes and the graded marks of a part.

#include "state/alignment.h"
#include "state/exam_record.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tonikey::ui {

class ProvaAttemptList : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the exam screen.")

public:
    enum Role { DateRole = Qt::UserRole + 1, TxRole, RxRole, PassedRole };
    // How many of the newest attempts the introduction lists.
    static constexpr int shown = 8;

    using QAbstractListModel::QAbstractListModel;
    void setAttempts(const QList<state::ExamAttempt> &attempts);
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<state::ExamAttempt> attempts_;
};

// One cell per letter of the transmit sentence, in words.
class ProvaCellList : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the exam screen.")

public:
    enum class CellState { Keyed, Current, Later };
    Q_ENUM(CellState)
    enum Role { CharacterRole = Qt::UserRole + 1, PatternRole, StateRole, WordStartRole };

    using QAbstractListModel::QAbstractListModel;
    // `sentence` normalised; `patterns` keyed so far; `current` the pattern being keyed.
    void reset(const QString &sentence);
    void update(const QStringList &patterns, const QString &current);
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    struct Cell {
        QString character;
        bool wordStart = false;
    };
    QList<Cell> cells_;
    QStringList patterns_;
    QString current_;
};

class ProvaMarkList : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the exam screen.")

public:
    enum class MarkKind { Ok, Wrong, Missing, Extra };
    Q_ENUM(MarkKind)
    enum Role { ExpectedRole = Qt::UserRole + 1, ActualRole, MarkRole, TooltipRole };

    using QAbstractListModel::QAbstractListModel;
    void setMarks(const QList<state::AlignmentEntry> &marks);
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<state::AlignmentEntry> marks_;
};

// The three receive passes as their cards show them.
class ProvaPassList : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the exam screen.")

public:
    enum class PassStatus { Waiting, Playing, Pause, Done };
    Q_ENUM(PassStatus)
    enum Role { NumberRole = Qt::UserRole + 1, SpeedRole, StatusRole, ProgressRole };

    using QAbstractListModel::QAbstractListModel;
    // `latest` the latest pass begun (-1 none), `latestStatus` its status (Playing or Pause),
    // `allDone` after the third; `progress` of the pass playing.
    void update(int latest, PassStatus latestStatus, bool allDone, double progress);
    PassStatus status(int pass) const;
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    int latest_ = -1;
    PassStatus latestStatus_ = PassStatus::Waiting;
    bool allDone_ = false;
    double progress_ = 0;
};

} // namespace tonikey::ui
