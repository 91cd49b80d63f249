/*
 * Declares the models behind an administrator dashboard: a list model for daily bars, a list model
 * for general rows, and the object that owns them and talks to the statistics service. AdminModel
 * hands out its charts and lists as constant pointers, whose contents change through their own
 * model signals. Its remaining properties share one changed signal, emitted after a rebuild or a
 * change in the login state. One timer fetches new statistics and a faster one only brings the
 * relative times up to date.
 */
#pragma once

#include <QAbstractListModel>
#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace tonikey::services {
class OnlineServices;
}

namespace tonikey::ui {

// One daily bar chart of the dashboard, in its 600 × 150 drawing area.
class AdminChart : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by AdminModel")
    Q_PROPERTY(QString totalText READ totalText NOTIFY changed)
    Q_PROPERTY(QList<int> guides READ guides NOTIFY changed)
    Q_PROPERTY(int maxValue READ maxValue NOTIFY changed)

public:
    // Starts after Qt::UserRole to stay clear of Qt's own roles. Each value needs an entry in
    // roleNames() before QML can read it.
    enum Role { XRole = Qt::UserRole + 1, WidthRole, HeightRole, RadiusRole, TipRole, DayRole };
    Q_ENUM(Role)

    struct Day {
        QString day; // YYYY-MM-DD
        qint64 value = 0;
    };

    explicit AdminChart(QString unit, QObject *parent = nullptr);
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Replaces the whole series and rescales the bars to its largest value.
    void setDays(const QList<Day> &days);
    QString totalText() const;
    QList<int> guides() const;
    // The scale's upper end, which is 1 and not 0 for a chart without any activity.
    int maxValue() const { return int(max_); }

signals:
    void changed();

private:
    QString unit_;
    QList<Day> days_;
    // Kept at 1 or more, since the bar heights are divided by it.
    qint64 max_ = 1;
};

// Rows of the dashboard's lists: the bar lists, the callsign table and the latest answers. Each
// list fills the roles it needs.
class AdminRows : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by AdminModel")

public:
    // A new role needs three matching changes: a field in Row, a case in data() and a name in
    // roleNames().
    enum Role {
        LabelRole = Qt::UserRole + 1,
        ValueRole,    // the figure, as text
        FractionRole, // bar length, 0 to 1
        OnlineRole,
        VersionRole,
        SystemRole,
        SinceRole,
        LastRole,
        ScoreRole,
        CategoryRole, // 0 detractor, 1 passive, 2 promoter
        CommentRole,
    };
    Q_ENUM(Role)

    struct Row {
        QString label;
        QString value;
        double fraction = 0;
        bool online = false;
        QString version;
        QString system;
        QString since;
        QString last;
        int score = 0;
        int category = 0;
        QString comment;
        // setRows() relies on this to skip unchanged lists. Being defaulted, it takes in new
        // fields by itself, so a change in any of them still reaches the views.
        bool operator==(const Row &) const = default;
    };

    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    // Resets the model only when the rows differ from the current ones.
    void setRows(const QList<Row> &rows);

private:
    QList<Row> rows_;
};

// The administrator dashboard: the lock screen, then the live statistics refreshed every 30 s.
// The key lives in the per-run area only while the service accepts it.
class AdminModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(State state READ state NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString loginError READ loginError NOTIFY changed)
    Q_PROPERTY(QString lead READ lead NOTIFY changed)
    Q_PROPERTY(bool live READ live NOTIFY changed)
    Q_PROPERTY(QString onlineText READ onlineText NOTIFY changed)
    Q_PROPERTY(QString onlineDetail READ onlineDetail NOTIFY changed)
    Q_PROPERTY(QString installsText READ installsText NOTIFY changed)
    Q_PROPERTY(QString installsDetail READ installsDetail NOTIFY changed)
    Q_PROPERTY(QString callsignsText READ callsignsText NOTIFY changed)
    Q_PROPERTY(QString activeText READ activeText NOTIFY changed)
    Q_PROPERTY(QString activeDetail READ activeDetail NOTIFY changed)
    Q_PROPERTY(QString downloadsText READ downloadsText NOTIFY changed)
    Q_PROPERTY(tonikey::ui::AdminChart *activeChart READ activeChart CONSTANT)
    Q_PROPERTY(tonikey::ui::AdminChart *newChart READ newChart CONSTANT)
    Q_PROPERTY(tonikey::ui::AdminChart *downloadsChart READ downloadsChart CONSTANT)
    Q_PROPERTY(tonikey::ui::AdminRows *versions READ versions CONSTANT)
    Q_PROPERTY(tonikey::ui::AdminRows *systems READ systems CONSTANT)
    Q_PROPERTY(tonikey::ui::AdminRows *downloadList READ downloadList CONSTANT)
    Q_PROPERTY(tonikey::ui::AdminRows *people READ people CONSTANT)
    Q_PROPERTY(tonikey::ui::AdminRows *answers READ answers CONSTANT)
    Q_PROPERTY(tonikey::ui::AdminRows *npsMonths READ npsMonths CONSTANT)
    Q_PROPERTY(QString npsMonthText READ npsMonthText NOTIFY changed)
    Q_PROPERTY(QString npsText READ npsText NOTIFY changed)
    Q_PROPERTY(double npsFraction READ npsFraction NOTIFY changed)
    Q_PROPERTY(NpsStyle npsStyle READ npsStyle NOTIFY changed)
    Q_PROPERTY(QString averageText READ averageText NOTIFY changed)
    Q_PROPERTY(QString responsesText READ responsesText NOTIFY changed)
    Q_PROPERTY(bool hasNpsMonth READ hasNpsMonth NOTIFY changed)
    Q_PROPERTY(int promoters READ promoters NOTIFY changed)
    Q_PROPERTY(int passives READ passives NOTIFY changed)
    Q_PROPERTY(int detractors READ detractors NOTIFY changed)

public:
    // Loading is entered only by the constructor, when a key is already stored. A login goes
    // straight from Locked to Ready, and logout() returns to Locked from either of the others.
    enum class State { Locked, Loading, Ready };
    Q_ENUM(State)
    enum class NpsStyle { None, Low, Good, Great };
    Q_ENUM(NpsStyle)

    static constexpr int refreshMs = 30'000;
    // Shorter than refreshMs, so that the relative times move between two fetches; this tick makes
    // no request.
    static constexpr int clockMs = 5000;

    explicit AdminModel(QObject *parent = nullptr);
    explicit AdminModel(services::OnlineServices &online, QObject *parent = nullptr);

    State state() const { return state_; }
    bool busy() const { return busy_; }
    QString loginError() const { return loginError_; }
    QString lead() const;
    // Stays true when a later refresh fails: the old figures remain and lead() carries the error.
    bool live() const { return state_ == State::Ready; }
    QString onlineText() const;
    QString onlineDetail() const;
    QString installsText() const;
    QString installsDetail() const;
    QString callsignsText() const;
    QString activeText() const;
    QString activeDetail() const;
    QString downloadsText() const;
    // The charts and lists are members of this model, so these pointers are valid only as long as
    // it lives and must not be deleted by the receiver.
    AdminChart *activeChart() { return &activeChart_; }
    AdminChart *newChart() { return &newChart_; }
    AdminChart *downloadsChart() { return &downloadsChart_; }
    AdminRows *versions() { return &versions_; }
    AdminRows *systems() { return &systems_; }
    AdminRows *downloadList() { return &downloadList_; }
    AdminRows *people() { return &people_; }
    AdminRows *answers() { return &answers_; }
    AdminRows *npsMonths() { return &npsMonths_; }
    QString npsMonthText() const;
    QString npsText() const;
    double npsFraction() const;
    NpsStyle npsStyle() const;
    QString averageText() const;
    QString responsesText() const;
    // Decides whether the NPS texts show figures or a dash. The plain counts below need no such
    // check, because an empty month_ makes them 0.
    bool hasNpsMonth() const { return !month_.isEmpty(); }
    int promoters() const { return month_.value(u"promoters").toInt(); }
    int passives() const { return month_.value(u"passives").toInt(); }
    int detractors() const { return month_.value(u"detractors").toInt(); }

    Q_INVOKABLE void login(const QString &key);
    // Called by the timer and open to QML as well; without a stored key it has no effect.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void logout();

    // Replaces the time source, for example with a fixed time. The constructor has already read
    // the default one, so the new source counts from the next tick or reply.
    void setClock(std::function<QDateTime()> now) { now_ = std::move(now); }
    QTimer &refreshTimer() { return refreshTimer_; }

signals:
    void changed();

private:
    QString storedKey() const;
    // Takes in a newly accepted reply, whereas rebuild() derives the lists again from the one
    // already held.
    void apply(const QJsonObject &stats);
    void rebuild();
    qint64 total(const char *field) const;

    // Becomes null if the services object is destroyed first, which is tested before a request
    // starts.
    QPointer<services::OnlineServices> online_;
    State state_ = State::Locked;
    // True from the sending of a login until its reply; a refresh does not set it.
    bool busy_ = false;
    QString loginError_;
    // The error of the last refresh, kept apart from loginError_ because it appears beside the
    // statistics and not on the lock screen.
    QString error_;
    QJsonObject stats_;
    QJsonObject month_; // this month's NPS entry, when there is one
    // The instant the relative times are measured from, taken at construction, on each clock tick
    // and on refresh and login replies that are not refusals.
    QDateTime clock_;
    QTimer refreshTimer_;
    QTimer clockTimer_;
    // The default is set here so that the constructor body can already call it.
    std::function<QDateTime()> now_ = [] { return QDateTime::currentDateTimeUtc(); };
    // The text is the unit shown after the number in each bar's tip.
    AdminChart activeChart_{QStringLiteral("ativos")};
    AdminChart newChart_{QStringLiteral("novas")};
    AdminChart downloadsChart_{QStringLiteral("downloads")};
    AdminRows versions_;
    AdminRows systems_;
    AdminRows downloadList_;
    AdminRows people_;
    AdminRows answers_;
    AdminRows npsMonths_;
};

} // namespace tonikey::ui
