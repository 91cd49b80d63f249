/*
 * Declares a list model for ranking rows and the screen model that owns two instances of it, one
 * for the whole table and one for the podium. Nearly all properties share the single changed()
 * signal, so one emission refreshes every text bound to it. The score texts read a stored copy,
 * while position and count read the service's cache at the moment of the call.
 */
#pragma once

#include "services/ranking_score.h"

#include <QAbstractListModel>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace tonikey::services {
class OnlineServices;
}

namespace tonikey::ui {

class AppSession;

// Rows of the ranking list as the screen shows them.
class RankingRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by RankingModel")

public:
    // Starts above Qt::UserRole to stay clear of Qt's built-in roles. QML reaches a role by its
    // name, so a new entry needs a line in roleNames() as well as a case in data().
    enum Role {
        PosRole = Qt::UserRole + 1,
        NameRole,
        IsCallsignRole,
        StagesRole,
        AccuracyRole,
        PracticeRole,
        PointsRole,
        MeRole,
        MedalRole, // 1 gold, 2 silver, 3 bronze, 0 none
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    // Replaces the whole list through a model reset; equal rows cause no signal.
    void setRows(const QList<services::RankingRow> &rows);

private:
    QList<services::RankingRow> rows_;
};

// The "Ranking" screen: the learner's own score, the list from the service (or the cache) and
// refreshing it on arrival and on demand.
class RankingModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    Q_PROPERTY(bool shareRanking READ shareRanking NOTIFY changed)
    Q_PROPERTY(bool insideHost READ insideHost CONSTANT)
    Q_PROPERTY(QString positionText READ positionText NOTIFY changed)
    Q_PROPERTY(QString positionUnit READ positionUnit NOTIFY changed)
    Q_PROPERTY(QString pointsText READ pointsText NOTIFY changed)
    Q_PROPERTY(QString stagesDoneText READ stagesDoneText NOTIFY changed)
    Q_PROPERTY(QString accuracyText READ accuracyText NOTIFY changed)
    Q_PROPERTY(QString accuracyUnit READ accuracyUnit NOTIFY changed)
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    Q_PROPERTY(QString bodyText READ bodyText NOTIFY changed)
    Q_PROPERTY(QString courseText READ courseText NOTIFY changed)
    Q_PROPERTY(QString stagesText READ stagesText NOTIFY changed)
    Q_PROPERTY(QString practiceText READ practiceText NOTIFY changed)
    Q_PROPERTY(QString examText READ examText NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(tonikey::ui::RankingRowsModel *rows READ rows CONSTANT)
    Q_PROPERTY(tonikey::ui::RankingRowsModel *podium READ podium CONSTANT)

public:
    explicit RankingModel(QObject *parent = nullptr);
    // Takes the session and services from the caller and doesn't own them; the other constructor
    // delegates here with the current ones.
    RankingModel(AppSession &session, services::OnlineServices &online, QObject *parent = nullptr);

    bool busy() const { return busy_; }
    bool failed() const { return failed_; }
    bool shareRanking() const;
    bool insideHost() const;
    QString positionText() const;
    QString positionUnit() const;
    QString pointsText() const { return services::groupDigits(score_.score); }
    QString stagesDoneText() const { return QString::number(score_.stagesDone); }
    QString accuracyText() const;
    // Empty when there is no accuracy, so the dash from accuracyText() stands without a percent
    // sign.
    QString accuracyUnit() const { return score_.accuracy ? QStringLiteral("%") : QString(); }
    QString countText() const;
    // What the list panel says instead of the table, or empty when the table shows.
    QString bodyText() const;
    QString courseText() const { return services::groupDigits(score_.course); }
    QString stagesText() const { return services::groupDigits(score_.stages); }
    QString practiceText() const { return services::groupDigits(score_.practice); }
    QString examText() const { return services::groupDigits(score_.exam); }
    int count() const { return int(cache().rows.size()); }
    RankingRowsModel *rows() { return &rows_; }
    RankingRowsModel *podium() { return &podium_; }

    Q_INVOKABLE void refresh();
    Q_INVOKABLE void joinRanking();

signals:
    void changed();

private:
    // Dereferences online_, so it must be alive; update() tests that first.
    const services::RankingCache &cache() const;
    void update();

    // QPointer turns null when its object is destroyed, which is what the null tests in the
    // methods rely on.
    QPointer<AppSession> session_;
    QPointer<services::OnlineServices> online_;
    // Snapshot taken by update(); the score getters stay consistent with one another between two
    // updates.
    services::RankingScore score_;
    // Both are members handed out by address, so the rows and podium properties can be CONSTANT:
    // contents change through resets, the pointers don't.
    RankingRowsModel rows_;
    RankingRowsModel podium_;
    bool busy_ = false;
    // Outcome of the last finished fetch; false until one has failed.
    bool failed_ = false;
    // Number of the latest refresh. A fetch callback carrying another number is dropped.
    int generation_ = 0;
};

} // namespace tonikey::ui
