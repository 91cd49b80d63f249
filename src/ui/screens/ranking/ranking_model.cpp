/*
 * Feeds the ranking screen from two sources, the learner's own score and the cached rows, both
 * read through the online services. A change of records or of the cache runs update(), which
 * copies the score, refills the full list and the podium, and emits changed() so that bindings
 * read the texts again. refresh() submits, then fetches, and ends in the same update(). The
 * constructor calls update() before refresh(), so cached rows can show while the request is under
 * way.
 */
#include "ranking_model.h"

#include "services/online_services.h"
#include "ui/shell/app_session.h"
#include "ui/shell/online_session.h"

#include <QDateTime>
#include <cmath>

namespace tonikey::ui {

int RankingRowsModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant RankingRowsModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const auto &r = rows_[index.row()];
    switch (role) {
    case PosRole:
        return r.pos;
    case NameRole:
        return r.displayName();
    case IsCallsignRole:
        return !r.call.isEmpty();
    case StagesRole:
        return r.stages;
    case AccuracyRole:
        // Accuracy is held as a fraction: 0.934 becomes 93.4 and rounds to "93%". A row without
        // one shows a dash.
        return r.accuracy ? QStringLiteral("%1%").arg(std::lround(*r.accuracy * 100))
                          : QStringLiteral("—");
    case PracticeRole:
        return services::practiceTimeText(r.seconds);
    case PointsRole:
        return services::groupDigits(r.score);
    case MeRole:
        return r.me;
    case MedalRole:
        // The medal follows the row's pos and not its index, so the reordered podium still marks
        // the right rows.
        return r.pos >= 1 && r.pos <= 3 ? r.pos : 0;
    default:
        return {};
    }
}

QHash<int, QByteArray> RankingRowsModel::roleNames() const {
    return {{PosRole, "pos"},
            {NameRole, "displayName"},
            {IsCallsignRole, "isCallsign"},
            {StagesRole, "stages"},
            {AccuracyRole, "accuracy"},
            {PracticeRole, "practice"},
            {PointsRole, "points"},
            {MeRole, "me"},
            {MedalRole, "medal"}};
}

void RankingRowsModel::setRows(const QList<services::RankingRow> &rows) {
    // Equal rows leave early, because a reset makes views rebuild their delegates and update()
    // also runs when just the score has changed.
    if (rows == rows_)
        return;
    beginResetModel();
    rows_ = rows;
    endResetModel();
}

RankingModel::RankingModel(QObject *parent)
    : RankingModel(AppSession::current(), OnlineSession::current().services(), parent) {}

RankingModel::RankingModel(AppSession &session, services::OnlineServices &online, QObject *parent)
    : QObject(parent), session_(&session), online_(&online) {
    connect(&session, &AppSession::recordsChanged, this, &RankingModel::update);
    connect(&online.ranking(), &services::RankingSync::cacheChanged, this, &RankingModel::update);
    update();
    refresh();
}

const services::RankingCache &RankingModel::cache() const {
    return online_->ranking().cache().value();
}

bool RankingModel::shareRanking() const {
    return session_ && session_->settings().shareRanking;
}

bool RankingModel::insideHost() const {
    return online_ && online_->client().allowed();
}

QString RankingModel::positionText() const {
    const auto mine = cache().mine();
    return mine ? QStringLiteral("%1º").arg(mine->pos) : QStringLiteral("—");
}

QString RankingModel::positionUnit() const {
    return cache().mine() ? QStringLiteral("de %1").arg(count()) : QString();
}

QString RankingModel::accuracyText() const {
    return score_.accuracy ? QString::number(std::lround(*score_.accuracy * 100))
                           : QStringLiteral("—");
}

QString RankingModel::countText() const {
    QString text;
    if (count() > 0)
        text = count() == 1 ? QStringLiteral("1 operador")
                            : QStringLiteral("%1 operadores").arg(count());
    // A time that doesn't parse is left out. With 12 rows and a time of 14:05 local, the text is
    // "12 operadores · 14:05".
    const QDateTime at = QDateTime::fromString(cache().at, Qt::ISODateWithMs);
    if (at.isValid())
        text += QStringLiteral(" · ") + at.toLocalTime().toString(QStringLiteral("HH:mm"));
    return text;
}

QString RankingModel::bodyText() const {
    if (count() > 0)
        return {};
    // Tested before busy_, and refresh() doesn't clear failed_, so during a retry the failure text
    // stays until the fetch reports back.
    if (failed_)
        return QStringLiteral("Sem conexão com o servidor. Tente de novo em instantes.");
    if (busy_)
        return QStringLiteral("Carregando…");
    return QStringLiteral("Ninguém pontuou ainda. Comece a trilha e seja o primeiro.");
}

void RankingModel::update() {
    if (!session_ || !online_)
        return;
    score_ = online_->ranking().score();
    const auto &rows = cache().rows;
    rows_.setRows(rows);
    QList<services::RankingRow> podium;
    // Puts the second row left of the first and the third on the right. The bound check drops
    // missing places: two rows give second, first.
    for (int i : {1, 0, 2})
        if (i < rows.size())
            podium.append(rows[i]);
    podium_.setRows(podium);
    emit changed();
}

void RankingModel::refresh() {
    // One refresh runs at a time; busy_ stays set until the fetch callback below clears it.
    if (!online_ || busy_)
        return;
    busy_ = true;
    emit changed();
    const int generation = ++generation_;
    auto &sync = online_->ranking();
    // The fetch follows whether or not the submission succeeded, since its result is ignored. The
    // guard is tested before any member is touched, as the model may be destroyed while a request
    // is pending.
    sync.submit([this, generation, guard = QPointer<RankingModel>(this)](bool) {
        if (!guard)
            return;
        online_->ranking().fetch([this, generation, guard](bool ok) {
            if (!guard || generation != generation_)
                return;
            failed_ = !ok;
            busy_ = false;
            update();
        });
    });
}

void RankingModel::joinRanking() {
    if (!session_)
        return;
    // The updater receives the current settings and returns them with one field changed, so the
    // others keep their values.
    session_->settingsStore().set([](state::Settings s) {
        s.shareRanking = true;
        return s;
    });
}

} // namespace tonikey::ui
