#pragma once

#include "curriculum/catalogue.h"
#include "state/progress.h"
#include "ui/shell/row_list.h"
#include "ui/shell/save_status.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tonikey::ui {

class AppSession;

// "{h}h {m}min" from an hour on, else "{m} min", over the seconds rounded to whole minutes.
QString durationText(double seconds);
// The history's name of a practice kind; an unknown kind stands as itself.
QString kindLabel(const QString &kind);
// The newest entries the trend and the table show, newest first.
inline constexpr int recentCount = 20;
QList<state::PracticeEntry> recentEntries(const state::Progress &progress);
// The mean accuracy of the recent entries; 0 without any.
double recentAccuracy(const state::Progress &progress);
// Letters, digits, then the rest of the Koch order, each once: 41 characters.
QStringList heatMapCharacters();

// One tile of the heat map.
struct HeatTile {
    QString ch;
    QString rx; // "87%" or "—"
    QString tx;
    bool coloured = false; // at least three recent outcomes
    double mastery = 0;    // 1 − error rate, when coloured

    bool operator==(const HeatTile &) const = default;
};
QList<HeatTile> heatTiles(const state::Progress &progress);

// One stage of the learner's list, with its score.
struct StageProgress {
    QString title;
    int hue = 0;
    double score = 0;

    bool operator==(const StageProgress &) const = default;
};
QList<StageProgress> stageProgress(const QList<curriculum::Stage> &trail,
                                   const state::Progress &progress);

// One row of the history table.
struct HistoryRow {
    enum class Grade { Good, Fair, Poor }; // at least 0.9, below 0.7, between
    QString when;
    QString kind;
    QString detail;
    QString accuracy; // "87%"
    Grade grade = Grade::Fair;
    QString speed; // "18 PPM" or "—"
    QString duration;

    bool operator==(const HistoryRow &) const = default;
};
QList<HistoryRow> historyRows(const state::Progress &progress);

class HeatTileList : public RowList<HeatTile> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by ProgressoModel")
public:
    enum Role { Ch = Qt::UserRole + 1, Rx, Tx, Coloured, Mastery };
    Q_ENUM(Role)
    using RowList::RowList;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

class StageProgressList : public RowList<StageProgress> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by ProgressoModel")
public:
    enum Role { Title = Qt::UserRole + 1, Hue, Score, Percent };
    Q_ENUM(Role)
    using RowList::RowList;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

class HistoryList : public RowList<HistoryRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by ProgressoModel")
public:
    enum Grade { Good, Fair, Poor };
    Q_ENUM(Grade)
    enum Role { When = Qt::UserRole + 1, Kind, Detail, Accuracy, AccuracyGrade, Speed, Duration };
    Q_ENUM(Role)
    using RowList::RowList;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

// The progress screen: a read-only view of the progress record, with one action, erasing it.
class ProgressoModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString practiceTime READ practiceTime NOTIFY changed)
    Q_PROPERTY(int sessions READ sessions NOTIFY changed)
    Q_PROPERTY(int kochLesson READ kochLesson NOTIFY changed)
    Q_PROPERTY(QString recentAccuracyText READ recentAccuracyText NOTIFY changed)
    Q_PROPERTY(QString recentAccuracyUnit READ recentAccuracyUnit NOTIFY changed)
    Q_PROPERTY(bool hasTrend READ hasTrend NOTIFY changed)
    Q_PROPERTY(QList<qreal> trend READ trend NOTIFY changed)
    Q_PROPERTY(bool hasHistory READ hasHistory NOTIFY changed)
    Q_PROPERTY(tonikey::ui::StageProgressList *stages READ stages CONSTANT)
    Q_PROPERTY(tonikey::ui::HeatTileList *heatMap READ heatMap CONSTANT)
    Q_PROPERTY(tonikey::ui::HistoryList *history READ history CONSTANT)
    Q_PROPERTY(bool confirming READ confirming NOTIFY confirmingChanged)
    Q_PROPERTY(tonikey::ui::SaveStatus *saving READ saving CONSTANT)

public:
    explicit ProgressoModel(QObject *parent = nullptr);
    explicit ProgressoModel(AppSession &session, QObject *parent = nullptr);

    QString practiceTime() const;
    int sessions() const;
    int kochLesson() const;
    QString recentAccuracyText() const;
    QString recentAccuracyUnit() const;
    bool hasTrend() const { return trend_.size() >= 2; }
    // Accuracies of the recent entries, oldest first.
    QList<qreal> trend() const { return trend_; }
    bool hasHistory() const { return history_.rowCount() > 0; }
    StageProgressList *stages() { return &stages_; }
    HeatTileList *heatMap() { return &heatMap_; }
    HistoryList *history() { return &history_; }
    bool confirming() const { return confirming_; }
    SaveStatus *saving() { return &saving_; }

    // "Zerar", "Cancelar" and "Sim, apagar".
    Q_INVOKABLE void askErase();
    Q_INVOKABLE void cancelErase();
    Q_INVOKABLE void erase();

signals:
    void changed();
    void confirmingChanged();

private:
    void refresh();
    void setConfirming(bool on);

    QPointer<AppSession> session_;
    QList<qreal> trend_;
    StageProgressList stages_;
    HeatTileList heatMap_;
    HistoryList history_;
    SaveStatus saving_{this};
    bool confirming_ = false;
};

} // namespace tonikey::ui
