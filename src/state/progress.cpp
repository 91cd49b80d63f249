#include "state/progress.h"

#include "state/record_fields.h"

#include <QJsonArray>
#include <limits>

namespace tonikey::state {

namespace json {

using L = QLatin1StringView;

namespace {

// An outcome is 1 or 0; anything else in the stored list is not one and is left out.
struct Outcomes {
    static void read(const QJsonValue &stored, QList<int> &out) {
        if (!stored.isArray())
            return;
        const QJsonArray outcomes = stored.toArray();
        QList<int> kept;
        kept.reserve(outcomes.size());
        for (const QJsonValue &outcome : outcomes) {
            if (outcome.isDouble() && (outcome.toDouble() == 0 || outcome.toDouble() == 1))
                kept.append(outcome.toDouble() == 1 ? 1 : 0);
        }
        out = std::move(kept);
    }
};

} // namespace

template <> struct FieldTable<CharStats> {
    template <typename Visit> static constexpr void forEach(Visit &&visit) {
        visit(L("rxOk"), &CharStats::rxOk);
        visit(L("rxTotal"), &CharStats::rxTotal);
        visit(L("txOk"), &CharStats::txOk);
        visit(L("txTotal"), &CharStats::txTotal);
        visit(L("recent"), &CharStats::recent, Outcomes{});
    }
};

template <> struct FieldTable<ItemStats> {
    template <typename Visit> static constexpr void forEach(Visit &&visit) {
        visit(L("rx"), &ItemStats::rx);
        visit(L("tx"), &ItemStats::tx);
        visit(L("rxMiss"), &ItemStats::rxMiss);
        visit(L("txMiss"), &ItemStats::txMiss);
    }
};

template <> struct FieldTable<PracticeEntry> {
    template <typename Visit> static constexpr void forEach(Visit &&visit) {
        visit(L("date"), &PracticeEntry::date);
        visit(L("kind"), &PracticeEntry::kind);
        visit(L("detail"), &PracticeEntry::detail);
        visit(L("accuracy"), &PracticeEntry::accuracy);
        visit(L("wpm"), &PracticeEntry::wpm);
        visit(L("chars"), &PracticeEntry::chars);
        visit(L("seconds"), &PracticeEntry::seconds);
    }
};

template <> struct FieldTable<Progress> {
    template <typename Visit> static constexpr void forEach(Visit &&visit) {
        visit(L("chars"), &Progress::chars);
        visit(L("items"), &Progress::items);
        visit(L("sessions"), &Progress::sessions);
        visit(L("seconds"), &Progress::seconds);
    }
};

} // namespace json

namespace {

// Counters loaded from storage may hold anything up to INT_MAX; they stop there.
void increment(int &counter) {
    if (counter < std::numeric_limits<int>::max())
        ++counter;
}

// Adds one outcome to a token's statistics in `chars`, which the caller has already copied.
void count(QMap<QString, CharStats> &chars, const QString &token, bool ok, Direction direction) {
    CharStats &stats = chars[token];
    const int outcome = ok ? 1 : 0;
    if (direction == Direction::Rx) {
        if (ok)
            increment(stats.rxOk);
        increment(stats.rxTotal);
    } else {
        if (ok)
            increment(stats.txOk);
        increment(stats.txTotal);
    }
    stats.recent.append(outcome);
    if (stats.recent.size() > recentLimit)
        stats.recent.remove(0, stats.recent.size() - recentLimit);
}

} // namespace

Progress Progress::fromJson(const QJsonObject &stored, const Progress &defaults) {
    return json::readRecord(stored, defaults);
}

QByteArray Progress::toJson() const {
    // Roughly the size of the text, so that a full record is written without regrowing.
    JsonWriter writer(256 + chars.size() * 100 + sessions.size() * 160 + items.size() * 400);
    json::writeRecord(writer, *this);
    return writer.take();
}

const std::shared_ptr<const Progress> &defaultProgress() {
    static const std::shared_ptr<const Progress> defaults = std::make_shared<const Progress>();
    return defaults;
}

std::unique_ptr<ProgressStore> makeProgressStore(KeyValueStorage &storage) {
    return std::make_unique<ProgressStore>(storage, QString(progressKey), defaultProgress());
}

QString practiceDate(const QDateTime &moment) {
    return moment.toUTC().toString(Qt::ISODateWithMs);
}

Progress withAlignment(const Progress &progress, const Alignment &alignment, Direction direction) {
    Progress next = progress;
    for (const AlignmentEntry &entry : alignment.aligned) {
        if (!entry.expected || entry.expected->isEmpty() || *entry.expected == QLatin1Char(' '))
            continue;
        count(next.chars, *entry.expected, entry.mark == Mark::Ok, direction);
    }
    return next;
}

Progress withChar(const Progress &progress, const QString &token, bool ok, Direction direction) {
    Alignment single;
    single.aligned.append(AlignmentEntry{token, ok ? std::optional<QString>(token) : std::nullopt,
                                         ok ? Mark::Ok : Mark::Wrong});
    return withAlignment(progress, single, direction);
}

Progress withItem(const Progress &progress, const QString &stageId, const QString &text,
                  Direction direction, bool ok) {
    Progress next = progress;
    StageItems stage = next.items.value(stageId);
    ItemStats &stats = stage[text];
    if (direction == Direction::Rx)
        increment(ok ? stats.rx : stats.rxMiss);
    else
        increment(ok ? stats.tx : stats.txMiss);
    next.items.insert(stageId, stage);
    return next;
}

Progress withPracticeEntry(const Progress &progress, const PracticeEntry &entry) {
    Progress next = progress;
    QList<PracticeEntry> sessions;
    const qsizetype kept = std::min<qsizetype>(progress.sessions.size(), sessionLimit - 1);
    sessions.reserve(kept + 1);
    sessions.append(entry);
    sessions.append(progress.sessions.first(kept));
    next.sessions = std::move(sessions);
    next.seconds = progress.seconds + entry.seconds;
    return next;
}

Progress withoutStageItems(const Progress &progress, const QString &stageId,
                           const std::optional<QStringList> &texts) {
    Progress next = progress;
    if (!texts) {
        next.items.remove(stageId);
        return next;
    }
    StageItems stage = next.items.value(stageId);
    for (const QString &text : *texts)
        stage.remove(text);
    next.items.insert(stageId, stage);
    return next;
}

void recordAlignment(ProgressStore &store, const Alignment &alignment, Direction direction) {
    store.set(
        [&](const Progress &current) { return withAlignment(current, alignment, direction); });
}

void recordChar(ProgressStore &store, const QString &token, bool ok, Direction direction) {
    store.set([&](const Progress &current) { return withChar(current, token, ok, direction); });
}

void recordItem(ProgressStore &store, const QString &stageId, const QString &text,
                Direction direction, bool ok) {
    store.set(
        [&](const Progress &current) { return withItem(current, stageId, text, direction, ok); });
}

void addPracticeEntry(ProgressStore &store, const PracticeEntry &entry) {
    store.set([&](const Progress &current) { return withPracticeEntry(current, entry); });
}

void clearStageItems(ProgressStore &store, const QString &stageId,
                     const std::optional<QStringList> &texts) {
    store.set([&](const Progress &current) { return withoutStageItems(current, stageId, texts); });
}

void resetProgress(ProgressStore &store) {
    store.set(store.defaults());
}

double charErrorRate(const Progress &progress, const QString &token) {
    const auto it = progress.chars.constFind(token);
    if (it == progress.chars.constEnd() || it->recent.size() < 3)
        return 0.5;
    // A stored list may be longer than the limit until the next outcome cuts it.
    const QList<int> last = it->recent.last(std::min<qsizetype>(it->recent.size(), recentLimit));
    double right = 0;
    for (const int outcome : last)
        right += outcome;
    return 1.0 - right / static_cast<double>(last.size());
}

ItemStats itemStats(const Progress &progress, const QString &stageId, const QString &text) {
    const auto stage = progress.items.constFind(stageId);
    if (stage == progress.items.constEnd())
        return {};
    return stage->value(text);
}

} // namespace tonikey::state
