/*
 * Turns the statistics object fetched from the server into the texts, bar charts and row lists of
 * a dashboard. A reply accepted by login() or refresh() goes to apply(), which keeps the object in
 * stats_, fills the three charts and calls rebuild() for the rest. rebuild() works from stats_ and
 * clock_ alone, so the clock timer can run it between replies to move the relative times. The text
 * getters compute their result on demand from the same two fields and from month_, and the changed
 * signal tells the bindings to read them again.
 */
#include "admin_model.h"

#include "services/admin_format.h"
#include "services/admin_stats.h"
#include "services/online_services.h"
#include "services/ranking_score.h"
#include "services/survey.h"
#include "ui/shell/online_session.h"

#include <QJsonArray>
#include <algorithm>
#include <cmath>

namespace tonikey::ui {

namespace {

// The same name is used to read, store and remove the key, so the three places must keep sharing
// it.
const QString keyName = QStringLiteral("cw.admin.key");
// Shown alone when a login fails to reach the server; a failed refresh appends a retry note to it.
const QString noConnection = QStringLiteral("Sem conexão com o servidor de estatísticas.");

QString grouped(qint64 v) {
    return services::groupDigits(v);
}

} // namespace

AdminChart::AdminChart(QString unit, QObject *parent)
    : QAbstractListModel(parent), unit_(std::move(unit)) {}

int AdminChart::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(days_.size());
}

QVariant AdminChart::data(const QModelIndex &index, int role) const {
    // This also covers an empty chart: row 0 is already past the end, so the division by the day
    // count below is never reached with zero.
    if (!index.isValid() || index.row() >= days_.size())
        return {};
    const int i = index.row();
    // The drawing area is 600 wide and shared equally: 30 days give slots of 20, bars of 16 and a
    // first bar at x = 2.
    const double slot = 600.0 / double(days_.size());
    // A gap of 4 is left between bars until the slots get narrow. With 100 days the slot is 6, so
    // the bar stays at 4 and is centred with 1 on either side.
    const double width = std::max(4.0, slot - 4);
    const qint64 value = days_[i].value;
    switch (role) {
    case XRole:
        return i * slot + (slot - width) / 2;
    case WidthRole:
        return width;
    case HeightRole:
        // The largest day reaches 144. A small non-zero day is raised to 3 so that it can be told
        // from an empty one: 1 against a maximum of 100 would otherwise be 1.44 high.
        return value == 0 ? 0.0 : std::max(3.0, double(value) / double(max_) * 144.0);
    case RadiusRole:
        // The radius is capped at half the width, so a bar 4 wide gets 2 instead of a corner
        // larger than the bar can hold.
        return std::min(4.0, width / 2);
    case TipRole:
        return QStringLiteral("%1 · %2 %3")
            .arg(services::dayTextOf(days_[i].day), grouped(value), unit_);
    case DayRole:
        // Labels under the slots 0, 10, 20 and 29 only.
        return (i == 0 || i == 10 || i == 20 || i == 29) ? services::dayTextOf(days_[i].day)
                                                         : QString();
    default:
        return {};
    }
}

QHash<int, QByteArray> AdminChart::roleNames() const {
    return {{XRole, "barX"},           {WidthRole, "barWidth"}, {HeightRole, "barHeight"},
            {RadiusRole, "barRadius"}, {TipRole, "tip"},        {DayRole, "dayLabel"}};
}

void AdminChart::setDays(const QList<Day> &days) {
    beginResetModel();
    days_ = days;
    // Starting at 1 keeps the height division in data() valid when the list is empty or each day
    // is zero.
    max_ = 1;
    for (const auto &d : days_)
        max_ = std::max(max_, d.value);
    endResetModel();
    // The model reset only reaches the views of the rows; the total, the guides and the maximum
    // are properties and need this signal.
    emit changed();
}

QString AdminChart::totalText() const {
    qint64 sum = 0;
    for (const auto &d : days_)
        sum += d.value;
    return QStringLiteral("%1 em 30 dias").arg(grouped(sum));
}

QList<int> AdminChart::guides() const {
    // Small scales get a line for each whole number, since a halfway line would add little: a
    // maximum of 3 gives 0, 1, 2, 3.
    if (max_ <= 4) {
        QList<int> all;
        for (int v = 0; v <= max_; ++v)
            all.append(v);
        return all;
    }
    // The middle guide is rounded to a whole number, halves going up: a maximum of 7 gives 0, 4,
    // 7.
    return {0, int(std::lround(double(max_) / 2)), int(max_)};
}

int AdminRows::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant AdminRows::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const Row &r = rows_[index.row()];
    switch (role) {
    case LabelRole:
        return r.label;
    case ValueRole:
        return r.value;
    case FractionRole:
        return r.fraction;
    case OnlineRole:
        return r.online;
    case VersionRole:
        return r.version;
    case SystemRole:
        return r.system;
    case SinceRole:
        return r.since;
    case LastRole:
        return r.last;
    case ScoreRole:
        return r.score;
    case CategoryRole:
        return r.category;
    case CommentRole:
        return r.comment;
    default:
        return {};
    }
}

QHash<int, QByteArray> AdminRows::roleNames() const {
    return {{LabelRole, "label"},       {ValueRole, "value"},     {FractionRole, "fraction"},
            {OnlineRole, "online"},     {VersionRole, "version"}, {SystemRole, "system"},
            {SinceRole, "since"},       {LastRole, "last"},       {ScoreRole, "score"},
            {CategoryRole, "category"}, {CommentRole, "comment"}};
}

void AdminRows::setRows(const QList<Row> &rows) {
    // rebuild() runs on each clock tick, mostly with the same rows. Leaving early avoids a model
    // reset, which would make the views recreate their delegates and lose their position.
    if (rows == rows_)
        return;
    beginResetModel();
    rows_ = rows;
    endResetModel();
}

AdminModel::AdminModel(QObject *parent) : AdminModel(OnlineSession::current().services(), parent) {}

// A key already held in the session area skips the lock screen: the model starts in Loading and
// asks for the statistics at once, because the refresh timer first fires only after a full
// interval. Without a key both timers stay stopped until a login succeeds.
AdminModel::AdminModel(services::OnlineServices &online, QObject *parent)
    : QObject(parent), online_(&online) {
    refreshTimer_.setInterval(refreshMs);
    clockTimer_.setInterval(clockMs);
    connect(&refreshTimer_, &QTimer::timeout, this, &AdminModel::refresh);
    connect(&clockTimer_, &QTimer::timeout, this, [this] {
        // The clock is read once per rebuild, so the relative times in the lists and in lead() are
        // measured from the same instant.
        clock_ = now_();
        rebuild();
    });
    clock_ = now_();
    if (!storedKey().isEmpty()) {
        state_ = State::Loading;
        refreshTimer_.start();
        clockTimer_.start();
        refresh();
    }
}

QString AdminModel::storedKey() const {
    if (!online_)
        return {};
    // A missing entry becomes an empty string, which the callers take as not logged in.
    return QString::fromUtf8(online_->sessionArea().get(keyName).value_or(QByteArray()));
}

// Tries the key against the service and stores it only once a reply accepts it, so a wrong key
// never reaches the session area. An empty key, or a second call while a request is pending, is
// ignored.
void AdminModel::login(const QString &key) {
    if (!online_ || key.isEmpty() || busy_)
        return;
    busy_ = true;
    loginError_.clear();
    emit changed();
    // The key is captured by value because the reply may come after the caller's string is gone.
    services::fetchAdminStats(
        online_->client(), key,
        [this, key, guard = QPointer<AdminModel>(this)](const services::AdminStatsResult &r) {
            // The model may have been destroyed while the request was pending; the guard is then
            // null and no member may be touched.
            if (!guard)
                return;
            // Cleared before the outcome is examined, so a failed attempt can be repeated.
            busy_ = false;
            if (r.outcome == services::AdminStatsResult::Outcome::Unauthorized) {
                loginError_ = QStringLiteral("Senha incorreta.");
            } else if (r.outcome == services::AdminStatsResult::Outcome::Error) {
                loginError_ = noConnection;
            } else {
                online_->sessionArea().set(keyName, key.toUtf8());
                state_ = State::Ready;
                error_.clear();
                clock_ = now_();
                refreshTimer_.start();
                clockTimer_.start();
                // apply() ends in rebuild(), which emits changed, so this branch returns before
                // the emit below.
                apply(r.stats);
                return;
            }
            emit changed();
        });
}

// Fetches with the stored key and does nothing without one. A failed request keeps the previous
// statistics on display and leaves the timer running, so the next tick tries again.
void AdminModel::refresh() {
    const QString key = storedKey();
    if (!online_ || key.isEmpty())
        return;
    services::fetchAdminStats(
        online_->client(), key,
        [this, guard = QPointer<AdminModel>(this)](const services::AdminStatsResult &r) {
            if (!guard)
                return;
            if (r.outcome == services::AdminStatsResult::Outcome::Unauthorized) {
                // A revoked key goes back to the lock screen without a word.
                logout();
                return;
            }
            // Advanced on failure too, so the age of the old figures keeps growing in the texts.
            clock_ = now_();
            if (r.outcome == services::AdminStatsResult::Outcome::Ok) {
                error_.clear();
                state_ = State::Ready;
                apply(r.stats);
                return;
            }
            error_ = noConnection + QStringLiteral(" Tentando de novo…");
            rebuild();
        });
}

void AdminModel::logout() {
    if (online_)
        online_->sessionArea().remove(keyName);
    refreshTimer_.stop();
    clockTimer_.stop();
    // With stats_ empty, the rebuild() at the end clears the row lists and month_ through the same
    // path that fills them.
    stats_ = {};
    error_.clear();
    loginError_.clear();
    state_ = State::Locked;
    rebuild();
}

qint64 AdminModel::total(const char *field) const {
    // A missing object or field reads as 0. The number is taken as a double because toInt() would
    // fall back to 0 for a value outside the int range.
    return qint64(stats_.value(u"totals").toObject().value(QLatin1StringView(field)).toDouble());
}

QString AdminModel::lead() const {
    // No statistics yet: the line shows either the loading text or the reason the first fetch
    // failed. Once there are statistics, an error is only appended to their age.
    if (stats_.isEmpty())
        return error_.isEmpty() ? QStringLiteral("Carregando estatísticas…") : error_;
    const QDateTime at =
        QDateTime::fromString(stats_.value(u"generatedAt").toString(), Qt::ISODateWithMs);
    QString text = QStringLiteral(" Ao vivo · atualizado ") + services::relativeTime(at, clock_);
    if (!error_.isEmpty())
        text += QStringLiteral(" · ") + error_;
    return text;
}

QString AdminModel::onlineText() const {
    return grouped(total("online"));
}
QString AdminModel::onlineDetail() const {
    const qint64 n = total("online_callsigns");
    // Only exactly 1 takes the singular, so zero reads "0 indicativos".
    return QStringLiteral("%1 indicativo%2")
        .arg(grouped(n), n == 1 ? QString() : QStringLiteral("s"));
}
QString AdminModel::installsText() const {
    return grouped(total("installs"));
}
QString AdminModel::installsDetail() const {
    return QStringLiteral("+%1 nos últimos 7 dias").arg(grouped(total("new_7d")));
}
QString AdminModel::callsignsText() const {
    return grouped(total("callsigns"));
}
QString AdminModel::activeText() const {
    return grouped(total("active_today"));
}
QString AdminModel::activeDetail() const {
    return QStringLiteral("%1 na semana · %2 no mês")
        .arg(grouped(total("active_7d")), grouped(total("active_30d")));
}
QString AdminModel::downloadsText() const {
    return grouped(total("downloads"));
}

QString AdminModel::npsMonthText() const {
    // The month is that of the local time zone, as in rebuild(), so the heading and the chosen
    // entry agree. At 01:00 UTC on the first day, a user at UTC−3 still sees the previous month.
    return services::monthText(clock_.toLocalTime().toString(QStringLiteral("yyyy-MM")));
}
QString AdminModel::npsText() const {
    return hasNpsMonth() ? services::signedText(month_.value(u"nps").toInt()) : QStringLiteral("–");
}
double AdminModel::npsFraction() const {
    // Maps the NPS range of −100 to 100 onto 0 to 1: a score of 40 gives 140 / 200 = 0.7.
    return hasNpsMonth() ? (month_.value(u"nps").toDouble() + 100) / 200 : 0;
}
AdminModel::NpsStyle AdminModel::npsStyle() const {
    if (!hasNpsMonth())
        return NpsStyle::None;
    const int nps = month_.value(u"nps").toInt();
    // The limits belong to the better style: 50 is Great, 0 is Good and −1 is Low.
    return nps >= 50 ? NpsStyle::Great : nps >= 0 ? NpsStyle::Good : NpsStyle::Low;
}
QString AdminModel::averageText() const {
    return hasNpsMonth() ? services::averageText(month_.value(u"average").toDouble())
                         : QStringLiteral("–");
}
QString AdminModel::responsesText() const {
    return QString::number(month_.value(u"responses").toInt());
}

// The charts are filled here and not in rebuild(), because setDays() resets its model each time
// and the days do not depend on the clock.
void AdminModel::apply(const QJsonObject &stats) {
    stats_ = stats;
    const QJsonArray series = stats.value(u"series").toArray();
    QList<AdminChart::Day> active, fresh, downloads;
    for (const auto &v : series) {
        const QJsonObject d = v.toObject();
        const QString day = d.value(u"day").toString();
        active.append({day, qint64(d.value(u"active").toDouble())});
        fresh.append({day, qint64(d.value(u"new").toDouble())});
        downloads.append({day, qint64(d.value(u"downloads").toDouble())});
    }
    activeChart_.setDays(active);
    newChart_.setDays(fresh);
    downloadsChart_.setDays(downloads);
    rebuild();
}

void AdminModel::rebuild() {
    // Builds the rows of a bar list, with lengths relative to its largest count: 40 and 10 give 1
    // and 0.25. The maximum starts at 1 so that a list of zeros does not divide by zero.
    auto bars = [](const QJsonArray &list, auto label) {
        double largest = 1;
        for (const auto &v : list)
            largest = std::max(largest, v.toObject().value(u"count").toDouble());
        QList<AdminRows::Row> rows;
        for (const auto &v : list) {
            const QJsonObject o = v.toObject();
            AdminRows::Row r;
            r.label = label(o.value(u"label").toString());
            r.value = grouped(qint64(o.value(u"count").toDouble()));
            r.fraction = o.value(u"count").toDouble() / largest;
            rows.append(r);
        }
        return rows;
    };
    versions_.setRows(bars(stats_.value(u"versions").toArray(), [](const QString &l) {
        // The "?" label stands without the "v" prefix given to the others.
        return l == u"?" ? l : QStringLiteral("v") + l;
    }));
    systems_.setRows(bars(stats_.value(u"systems").toArray(), services::platformLabel));
    downloadList_.setRows(bars(stats_.value(u"downloads").toArray(), services::platformLabel));

    QList<AdminRows::Row> people;
    for (const auto &v : stats_.value(u"people").toArray()) {
        const QJsonObject o = v.toObject();
        AdminRows::Row r;
        const int installs = o.value(u"installs").toInt();
        // The count is added only for several installations: 3 gives the callsign followed by "
        // ×3".
        r.label = o.value(u"callsign").toString() +
                  (installs > 1 ? QStringLiteral(" ×%1").arg(installs) : QString());
        r.online = o.value(u"online").toBool();
        r.version = o.value(u"version").isString()
                        ? QStringLiteral("v") + o.value(u"version").toString()
                        : QStringLiteral("–");
        r.system = services::platformLabel(o.value(u"os").isString() ? o.value(u"os").toString()
                                                                     : QStringLiteral("other"));
        r.since = services::dayMonthText(
            QDateTime::fromString(o.value(u"first_seen").toString(), Qt::ISODateWithMs));
        r.last =
            r.online
                ? QStringLiteral("online agora")
                : services::relativeTime(
                      QDateTime::fromString(o.value(u"last_seen").toString(), Qt::ISODateWithMs),
                      clock_);
        people.append(r);
    }
    people_.setRows(people);

    const QJsonObject nps = stats_.value(u"nps").toObject();
    const QString thisMonth = clock_.toLocalTime().toString(QStringLiteral("yyyy-MM"));
    // Cleared first, so that when the month turns and has no entry yet, the getters stop showing
    // the previous one.
    month_ = {};
    QList<AdminRows::Row> months;
    const QJsonArray monthList = nps.value(u"months").toArray();
    for (qsizetype i = 0; i < monthList.size(); ++i) {
        const QJsonObject m = monthList[i].toObject();
        if (m.value(u"month").toString() == thisMonth)
            month_ = m;
        // The list shows the last six months and stays empty for a single one. With 8 entries it
        // starts at index 2; with 3 the limit is −3, which is harmless because qsizetype is
        // signed.
        if (monthList.size() > 1 && i >= monthList.size() - 6) {
            AdminRows::Row r;
            r.label = services::monthText(m.value(u"month").toString());
            r.value = services::signedText(m.value(u"nps").toInt());
            r.comment = QStringLiteral("%1: NPS %2, média %3, %4 respostas")
                            .arg(r.label)
                            .arg(m.value(u"nps").toInt())
                            .arg(m.value(u"average").toDouble())
                            .arg(m.value(u"responses").toInt());
            months.append(r);
        }
    }
    npsMonths_.setRows(months);

    QList<AdminRows::Row> answers;
    for (const auto &v : nps.value(u"latest").toArray()) {
        const QJsonObject o = v.toObject();
        AdminRows::Row r;
        r.score = o.value(u"score").toInt();
        r.category = int(services::categoryOf(r.score));
        r.label = o.value(u"callsign").isString() ? o.value(u"callsign").toString()
                                                  : QStringLiteral("sem indicativo");
        r.last = services::relativeTime(
            QDateTime::fromString(o.value(u"created_at").toString(), Qt::ISODateWithMs), clock_);
        if (o.value(u"version").isString())
            r.last += QStringLiteral(" · v") + o.value(u"version").toString();
        r.comment = o.value(u"comment").toString();
        answers.append(r);
    }
    answers_.setRows(answers);
    // Emitted after the lists and month_ are set, so bindings that run now read one consistent
    // state.
    emit changed();
}

} // namespace tonikey::ui
