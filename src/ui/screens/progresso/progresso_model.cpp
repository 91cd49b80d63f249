#include "ui/screens/progresso/progresso_model.h"

#include "morse/morse.h"
#include "state/koch.h"
#include "state/mastery.h"
#include "ui/shell/app_session.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>

namespace tonikey::ui {

namespace {

QString percent(double fraction) {
    return QString::number(std::lround(fraction * 100)) + u'%';
}

QString ratio(int ok, int total) {
    return total > 0 ? percent(double(ok) / total) : QStringLiteral("—");
}

QString shownDate(const QString &stored) {
    const QDateTime moment = QDateTime::fromString(stored, Qt::ISODateWithMs);
    if (!moment.isValid())
        return stored;
    return QLocale(QLocale::Portuguese, QLocale::Brazil)
        .toString(moment.toLocalTime(), QLocale::ShortFormat);
}

} // namespace

QString durationText(double seconds) {
    const long long minutes =
        std::isfinite(seconds) ? std::llround(std::max(0.0, seconds) / 60) : 0;
    const long long h = minutes / 60;
    const long long m = minutes % 60;
    return h > 0 ? QStringLiteral("%1h %2min").arg(h).arg(m) : QStringLiteral("%1 min").arg(m);
}

QString kindLabel(const QString &kind) {
    if (kind == u"koch")
        return QStringLiteral("Cópia Koch");
    if (kind == u"trilha")
        return QStringLiteral("Trilha");
    if (kind == u"transmissao")
        return QStringLiteral("Transmissão");
    return kind;
}

QList<state::PracticeEntry> recentEntries(const state::Progress &progress) {
    return progress.sessions.first(std::min<qsizetype>(progress.sessions.size(), recentCount));
}

double recentAccuracy(const state::Progress &progress) {
    const QList<state::PracticeEntry> recent = recentEntries(progress);
    if (recent.isEmpty())
        return 0;
    double sum = 0;
    for (const state::PracticeEntry &entry : recent)
        sum += entry.accuracy;
    return sum / double(recent.size());
}

QStringList heatMapCharacters() {
    QStringList chars;
    for (const QString &set : {morse::letterSet, morse::digitSet, morse::kochOrder}) {
        for (const QChar c : set) {
            if (!chars.contains(QString(c)))
                chars << QString(c);
        }
    }
    return chars;
}

QList<HeatTile> heatTiles(const state::Progress &progress) {
    static const QStringList chars = heatMapCharacters();
    QList<HeatTile> tiles;
    tiles.reserve(chars.size());
    for (const QString &ch : chars) {
        HeatTile tile;
        tile.ch = ch;
        const auto stats = progress.chars.constFind(ch);
        if (stats != progress.chars.constEnd()) {
            tile.rx = ratio(stats->rxOk, stats->rxTotal);
            tile.tx = ratio(stats->txOk, stats->txTotal);
            tile.coloured = stats->recent.size() >= 3;
            tile.mastery = tile.coloured ? 1.0 - state::charErrorRate(progress, ch) : 0.0;
        } else {
            tile.rx = tile.tx = QStringLiteral("—");
        }
        tiles << tile;
    }
    return tiles;
}

QList<StageProgress> stageProgress(const QList<curriculum::Stage> &trail,
                                   const state::Progress &progress) {
    QList<StageProgress> stages;
    for (const curriculum::Stage &stage : trail)
        stages << StageProgress{stage.title, stage.hue, state::stageScore(stage, progress)};
    return stages;
}

QList<HistoryRow> historyRows(const state::Progress &progress) {
    QList<HistoryRow> rows;
    for (const state::PracticeEntry &entry : recentEntries(progress)) {
        HistoryRow row;
        row.when = shownDate(entry.date);
        row.kind = kindLabel(entry.kind);
        row.detail = entry.detail;
        row.accuracy = percent(entry.accuracy);
        row.grade = entry.accuracy >= 0.9  ? HistoryRow::Grade::Good
                    : entry.accuracy < 0.7 ? HistoryRow::Grade::Poor
                                           : HistoryRow::Grade::Fair;
        row.speed = entry.wpm > 0 ? QStringLiteral("%1 PPM").arg(entry.wpm) : QStringLiteral("—");
        row.duration = durationText(entry.seconds);
        rows << row;
    }
    return rows;
}

QVariant HeatTileList::data(const QModelIndex &index, int role) const {
    const HeatTile *tile = rowAt(index);
    if (!tile)
        return {};
    switch (role) {
    case Ch:
        return tile->ch;
    case Rx:
        return tile->rx;
    case Tx:
        return tile->tx;
    case Coloured:
        return tile->coloured;
    case Mastery:
        return tile->mastery;
    default:
        return {};
    }
}

QHash<int, QByteArray> HeatTileList::roleNames() const {
    return {{Ch, "ch"}, {Rx, "rx"}, {Tx, "tx"}, {Coloured, "coloured"}, {Mastery, "mastery"}};
}

QVariant StageProgressList::data(const QModelIndex &index, int role) const {
    const StageProgress *stage = rowAt(index);
    if (!stage)
        return {};
    switch (role) {
    case Title:
        return stage->title;
    case Hue:
        return stage->hue;
    case Score:
        return stage->score;
    case Percent:
        return percent(stage->score);
    default:
        return {};
    }
}

QHash<int, QByteArray> StageProgressList::roleNames() const {
    return {{Title, "title"}, {Hue, "hue"}, {Score, "score"}, {Percent, "percent"}};
}

QVariant HistoryList::data(const QModelIndex &index, int role) const {
    const HistoryRow *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case When:
        return row->when;
    case Kind:
        return row->kind;
    case Detail:
        return row->detail;
    case Accuracy:
        return row->accuracy;
    case AccuracyGrade:
        return int(row->grade);
    case Speed:
        return row->speed;
    case Duration:
        return row->duration;
    default:
        return {};
    }
}

QHash<int, QByteArray> HistoryList::roleNames() const {
    return {{When, "when"},         {Kind, "kind"},           {Detail, "detail"},
            {Accuracy, "accuracy"}, {AccuracyGrade, "grade"}, {Speed, "speed"},
            {Duration, "duration"}};
}

ProgressoModel::ProgressoModel(QObject *parent) : ProgressoModel(AppSession::current(), parent) {}

ProgressoModel::ProgressoModel(AppSession &session, QObject *parent)
    : QObject(parent), session_(&session) {
    connect(&session, &AppSession::recordsChanged, this, &ProgressoModel::refresh);
    refresh();
}

void ProgressoModel::refresh() {
    if (!session_)
        return;
    const state::Progress &progress = session_->progress();
    const state::Settings &settings = session_->settings();
    const QList<state::PracticeEntry> recent = recentEntries(progress);
    trend_.clear();
    for (auto it = recent.crbegin(); it != recent.crend(); ++it)
        trend_ << it->accuracy;
    stages_.update(stageProgress(curriculum::buildTrail(settings.myCall, settings.name), progress));
    heatMap_.update(heatTiles(progress));
    history_.update(historyRows(progress));
    emit changed();
}

QString ProgressoModel::practiceTime() const {
    return durationText(session_ ? session_->progress().seconds : 0);
}

int ProgressoModel::sessions() const {
    return session_ ? int(session_->progress().sessions.size()) : 0;
}

int ProgressoModel::kochLesson() const {
    return state::clampKochLesson(session_ ? session_->settings().kochLesson : 1);
}

QString ProgressoModel::recentAccuracyText() const {
    if (!session_ || session_->progress().sessions.isEmpty())
        return QStringLiteral("—");
    return QString::number(std::lround(recentAccuracy(session_->progress()) * 100));
}

QString ProgressoModel::recentAccuracyUnit() const {
    return session_ && !session_->progress().sessions.isEmpty() ? QStringLiteral("%") : QString();
}

void ProgressoModel::setConfirming(bool on) {
    if (on == confirming_)
        return;
    confirming_ = on;
    emit confirmingChanged();
}

void ProgressoModel::askErase() {
    setConfirming(true);
}

void ProgressoModel::cancelErase() {
    setConfirming(false);
}

void ProgressoModel::erase() {
    if (!confirming_ || !session_)
        return;
    state::resetProgress(session_->progressStore());
    saving_.wrote(session_->progressStore());
    setConfirming(false);
}

} // namespace tonikey::ui
