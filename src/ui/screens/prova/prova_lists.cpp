/*
 * Serves four read-only lists to QML views, holding copies of what the exam model hands over.
 * Attempts and marks are replaced whole under a model reset, while cells and receive passes are
 * updated in place and report the changed rows through dataChanged. Cell and pass states are not
 * stored per row: they are worked out on reading, from how many patterns are keyed or which pass
 * is the latest. For cells, reset() has to come before update(), which compares the new patterns
 * with the count held from the call before.
 */
#include "ui/screens/prova/prova_lists.h"

#include "exam/exam.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

namespace tonikey::ui {

void ProvaAttemptList::setAttempts(const QList<state::ExamAttempt> &attempts) {
    beginResetModel();
    // Takes from the front, so the incoming list has to start with the newest attempt; a list
    // shorter than eight is kept whole.
    attempts_ = attempts.mid(0, shown);
    endResetModel();
}

int ProvaAttemptList::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(attempts_.size());
}

QVariant ProvaAttemptList::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= attempts_.size())
        return {};
    const state::ExamAttempt &a = attempts_[index.row()];
    switch (role) {
    case DateRole: {
        // The stored text is an ISO date with milliseconds, which the exam model writes in UTC; it
        // is shown in local time and in Brazilian format whatever the system's language.
        const QDateTime when = QDateTime::fromString(a.date, Qt::ISODateWithMs).toLocalTime();
        const QLocale br(QLocale::Portuguese, QLocale::Brazil);
        return br.toString(when.date(), QLocale::ShortFormat) + u' ' +
               br.toString(when.time(), QLocale::ShortFormat);
    }
    case TxRole:
        return exam::percentText(a.tx);
    case RxRole:
        return exam::percentText(a.rx);
    case PassedRole:
        return a.passed;
    default:
        return {};
    }
}

QHash<int, QByteArray> ProvaAttemptList::roleNames() const {
    return {{DateRole, "date"}, {TxRole, "tx"}, {RxRole, "rx"}, {PassedRole, "passed"}};
}

void ProvaCellList::reset(const QString &sentence) {
    beginResetModel();
    cells_.clear();
    bool wordStart = true;
    for (const QChar c : sentence) {
        if (c == u' ') {
            wordStart = true;
            continue;
        }
        // Spaces make no cell, they just mark the next letter: "CQ DE" becomes C, Q, D, E with
        // wordStart on C and D. A row number is thus also the index of its pattern in patterns_.
        cells_.append({QString(c), wordStart});
        wordStart = false;
    }
    patterns_.clear();
    current_.clear();
    endResetModel();
}

void ProvaCellList::update(const QStringList &patterns, const QString &current) {
    const qsizetype before = patterns_.size();
    patterns_ = patterns;
    current_ = current;
    // Without cells the upper bound below would be -1, under the lower bound 0, which std::clamp
    // does not allow.
    if (cells_.isEmpty())
        return;
    // Only the cells around the current position change.
    const int first =
        int(std::clamp<qsizetype>(std::min(before, patterns.size()), 0, cells_.size() - 1));
    // Going from 2 patterns to 3 reports rows 2 and 3: one turns Keyed, the next Current. Once the
    // last of 5 cells is keyed, both ends clamp to row 4; when just the current pattern grows,
    // both ends are the same row.
    const int last =
        int(std::clamp<qsizetype>(std::max(before, patterns.size()), 0, cells_.size() - 1));
    emit dataChanged(index(first), index(last), {PatternRole, StateRole});
}

int ProvaCellList::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(cells_.size());
}

QVariant ProvaCellList::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= cells_.size())
        return {};
    const int row = index.row();
    const CellState state = row < patterns_.size()    ? CellState::Keyed
                            : row == patterns_.size() ? CellState::Current
                                                      : CellState::Later;
    switch (role) {
    case CharacterRole:
        return cells_[row].character;
    case PatternRole:
        return state == CellState::Keyed     ? patterns_[row]
               : state == CellState::Current ? (current_.isEmpty() ? QStringLiteral("·") : current_)
                                             : QString();
    case StateRole:
        return QVariant::fromValue(state);
    case WordStartRole:
        return cells_[row].wordStart;
    default:
        return {};
    }
}

QHash<int, QByteArray> ProvaCellList::roleNames() const {
    return {{CharacterRole, "character"},
            {PatternRole, "pattern"},
            {StateRole, "cellState"},
            {WordStartRole, "wordStart"}};
}

void ProvaMarkList::setMarks(const QList<state::AlignmentEntry> &marks) {
    beginResetModel();
    marks_ = marks;
    endResetModel();
}

int ProvaMarkList::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(marks_.size());
}

QVariant ProvaMarkList::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= marks_.size())
        return {};
    const state::AlignmentEntry &m = marks_[index.row()];
    switch (role) {
    case ExpectedRole:
        return m.expected.value_or(QString());
    case ActualRole:
        return m.actual.value_or(QString());
    case MarkRole:
        // The cast goes by number, so MarkKind has to keep the same order as state::Mark.
        return QVariant::fromValue(MarkKind(int(m.mark)));
    case TooltipRole:
        switch (m.mark) {
        case state::Mark::Ok:
            return QStringLiteral("certo");
        case state::Mark::Wrong:
            return QStringLiteral("esperado %1").arg(m.expected.value_or(QString()));
        case state::Mark::Missing:
            return QStringLiteral("faltou");
        case state::Mark::Extra:
            return QStringLiteral("a mais");
        }
        return {};
    default:
        return {};
    }
}

QHash<int, QByteArray> ProvaMarkList::roleNames() const {
    return {{ExpectedRole, "expected"},
            {ActualRole, "actual"},
            {MarkRole, "mark"},
            {TooltipRole, "tooltip"}};
}

void ProvaPassList::update(int latest, PassStatus latestStatus, bool allDone, double progress) {
    latest_ = latest;
    latestStatus_ = latestStatus;
    allDone_ = allDone;
    progress_ = progress;
    // The rows follow exam::receiveSpeeds, not these arguments, so their number stays the same and
    // no model reset is needed.
    emit dataChanged(index(0), index(rowCount() - 1), {StatusRole, ProgressRole});
}

// While pass 1 plays, row 0 is Done, row 1 Playing and row 2 Waiting. A latest_ of -1 leaves the
// rows Waiting, unless allDone_ is set.
ProvaPassList::PassStatus ProvaPassList::status(int pass) const {
    if (allDone_ || pass < latest_)
        return PassStatus::Done;
    if (pass == latest_)
        return latestStatus_;
    return PassStatus::Waiting;
}

int ProvaPassList::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(exam::receiveSpeeds.size());
}

QVariant ProvaPassList::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int pass = index.row();
    const PassStatus s = status(pass);
    switch (role) {
    case NumberRole:
        return pass + 1;
    case SpeedRole:
        return int(exam::receiveSpeeds[std::size_t(pass)]);
    case StatusRole:
        return QVariant::fromValue(s);
    case ProgressRole:
        // A finished pass reads as full, since progress_ belongs to the pass playing now.
        return s == PassStatus::Done ? 1.0 : s == PassStatus::Playing ? progress_ : 0.0;
    default:
        return {};
    }
}

QHash<int, QByteArray> ProvaPassList::roleNames() const {
    return {{NumberRole, "number"},
            {SpeedRole, "speed"},
            {StatusRole, "status"},
            {ProgressRole, "progress"}};
}

} // namespace tonikey::ui
