/*
 * Adds up the learner's score from settings, progress and exam record, and converts ranking rows
 * between JSON and the values the app shows. The score has four parts: capped item counts, a bonus
 * for each finished stage, session practice weighted by accuracy and speed, and a fixed award for
 * the exam. rowsFromJson() reads both the service's answer and the stored cache, so the keys
 * RankingCache::toJson() writes have to stay the ones it reads.
 */
#include "services/ranking_score.h"

#include "curriculum/catalogue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace tonikey::services {

double speedFactor(double wpm) {
    const double w = (std::isfinite(wpm) && wpm > 0) ? wpm : 10.0;
    return std::min(4.0, std::max(0.5, w / 10.0));
}

// Trimming comes first, since a leading space would otherwise end the word at once and give an
// empty result. Without inner white space the search stops at the end and the whole trimmed name
// is returned.
QString firstName(const QString &name) {
    const QString trimmed = name.trimmed();
    const auto space =
        std::find_if(trimmed.begin(), trimmed.end(), [](QChar c) { return c.isSpace(); });
    return trimmed.left(static_cast<qsizetype>(space - trimmed.begin()));
}

RankingScore computeScore(const state::Settings &settings, const state::Progress &progress,
                          const state::ExamRecord &exam) {
    RankingScore r;
    QList<curriculum::Stage> stages = curriculum::buildTrail(settings.myCall, settings.name);
    stages.append(curriculum::bonusStage());
    for (const auto &stage : stages) {
        const auto statsIt = progress.items.constFind(stage.id);
        bool any = false;
        bool complete = true;
        for (const auto &block : stage.blocks)
            for (const auto &item : block.items) {
                any = true;
                // Looked up by the item's text within its stage, so a text that occurs twice in a
                // stage is scored at both places.
                state::ItemStats stats;
                if (statsIt != progress.items.constEnd())
                    stats = statsIt->value(item.text);
                // Repetitions beyond the goal earn nothing. With goals of 5 rx and 3 tx, an item
                // at 8 rx and 2 tx adds 5 * 10 + 2 * 15 = 80 and leaves the stage incomplete.
                r.course += std::min(stats.rx, stage.goal.rx) * pointsPerRx +
                            std::min(stats.tx, stage.goal.tx) * pointsPerTx;
                complete = complete && stats.rx >= stage.goal.rx && stats.tx >= stage.goal.tx;
            }
        // A stage without items would still have `complete` true; `any` keeps it from earning the
        // bonus.
        if (any && complete)
            ++r.stagesDone;
    }
    r.stages = qint64(r.stagesDone) * pointsPerStage;
    // Summed as a double and rounded once at the end, so the fractions of single sessions are not
    // lost. 100 characters at accuracy 0.9 and 20 wpm add 100 * 0.9 * 2 = 180.
    double practice = 0;
    for (const auto &entry : progress.sessions)
        practice += std::max(0, entry.chars) * std::min(1.0, std::max(0.0, entry.accuracy)) *
                    speedFactor(entry.wpm);
    r.practice = std::llround(practice);
    r.exam = exam.certificate ? pointsForExam : 0;
    qint64 ok = 0;
    qint64 total = 0;
    for (const auto &c : progress.chars) {
        ok += c.rxOk + c.txOk;
        total += c.rxTotal + c.txTotal;
    }
    // With nothing attempted the accuracy stays unset, which is distinct from 0 and avoids
    // dividing by zero.
    if (total > 0)
        r.accuracy = double(ok) / double(total);
    r.seconds = std::llround(progress.seconds);
    r.score = r.course + r.stages + r.practice + r.exam;
    return r;
}

QString RankingRow::displayName() const {
    if (!call.isEmpty())
        return call;
    if (!name.isEmpty())
        return name;
    return QStringLiteral("—");
}

QList<RankingRow> rowsFromJson(const QJsonArray &rows) {
    QList<RankingRow> out;
    for (const auto &v : rows) {
        if (!v.isObject())
            continue;
        const QJsonObject o = v.toObject();
        RankingRow r;
        r.pos = o.value(u"pos").toInt();
        r.call = o.value(u"call").toString();
        r.name = o.value(u"name").toString();
        r.score = qint64(o.value(u"score").toDouble());
        r.stages = o.value(u"stages").toInt();
        // A null or missing accuracy leaves the optional empty instead of reading as 0.
        if (o.value(u"accuracy").isDouble())
            r.accuracy = o.value(u"accuracy").toDouble();
        r.seconds = qint64(o.value(u"seconds").toDouble());
        r.me = o.value(u"me").toBool();
        out.append(r);
    }
    return out;
}

RankingCache RankingCache::fromJson(const QJsonObject &stored, const RankingCache &defaults) {
    // A key that is missing or of the wrong type keeps its default. All other keys go to `extra`,
    // from which toJson() writes them back, so they survive a load and save.
    RankingCache c = defaults;
    c.extra = stored;
    c.extra.remove(u"rows");
    c.extra.remove(u"at");
    if (stored.value(u"rows").isArray())
        c.rows = rowsFromJson(stored.value(u"rows").toArray());
    if (stored.value(u"at").isString())
        c.at = stored.value(u"at").toString();
    return c;
}

QByteArray RankingCache::toJson() const {
    QJsonObject o = extra;
    QJsonArray list;
    for (const auto &r : rows) {
        QJsonObject row;
        row.insert(u"pos", r.pos);
        // Empty text is written as null, which toString() reads back as empty, so a row survives
        // the round trip unchanged.
        row.insert(u"call", r.call.isEmpty() ? QJsonValue() : QJsonValue(r.call));
        row.insert(u"name", r.name.isEmpty() ? QJsonValue() : QJsonValue(r.name));
        row.insert(u"score", double(r.score));
        row.insert(u"stages", r.stages);
        row.insert(u"accuracy", r.accuracy ? QJsonValue(*r.accuracy) : QJsonValue());
        row.insert(u"seconds", double(r.seconds));
        row.insert(u"me", r.me);
        list.append(row);
    }
    o.insert(u"rows", list);
    o.insert(u"at", at.isEmpty() ? QJsonValue() : QJsonValue(at));
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

std::optional<RankingRow> RankingCache::mine() const {
    for (const auto &r : rows)
        if (r.me)
            return r;
    return std::nullopt;
}

QString practiceTimeText(qint64 seconds) {
    // Rounding to whole minutes before splitting keeps "60 min" from appearing: 3599 s becomes 60
    // minutes and so "1h 0min", while 90 s gives "2 min".
    const qint64 minutes = std::llround(double(seconds) / 60.0);
    const qint64 h = minutes / 60;
    const qint64 m = minutes % 60;
    if (h != 0)
        return QStringLiteral("%1h %2min").arg(h).arg(m);
    return QStringLiteral("%1 min").arg(m);
}

QString groupDigits(qint64 value) {
    static const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    return brazil.toString(value);
}

} // namespace tonikey::services
