/*
 * Sends the learner's score to the service and brings the ranking list back into the cache. Timers
 * and store subscriptions lead to synchronise(), which chains submit() or remove() to fetch()
 * through their callbacks. The last body the service accepted is remembered in lastSent_, so an
 * unchanged score is not posted again although the list is still fetched. Progress, exam and
 * settings changes are followed from start() onwards.
 */
#include "services/ranking_sync.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

namespace tonikey::services {

RankingSync::RankingSync(ServiceClient &client, InstallationId &installation,
                         state::SettingsStore &settings, state::ProgressStore &progress,
                         state::ExamStore &exam, state::KeyValueStorage &storage, Timing timing,
                         QObject *parent)
    : QObject(parent), client_(client), installation_(installation), settings_(settings),
      progress_(progress), exam_(exam), storage_(storage),
      cache_(std::make_unique<RankingCacheStore>(storage, QString(rankingCacheKey))) {
    debounce_.setSingleShot(true);
    debounce_.setInterval(timing.debounceMs);
    period_.setInterval(timing.periodMs);
    // The debounced run ignores visibility, so a finished exercise is reported even when the
    // window is hidden; just the periodic refresh is held back.
    connect(&debounce_, &QTimer::timeout, this, [this] { synchronise(); });
    connect(&period_, &QTimer::timeout, this, [this] {
        if (visible_)
            synchronise();
    });
    // Subscribing to the store itself means cacheChanged() follows from the cache's own
    // notification, and fetch() need not emit it.
    unsubscribe_.push_back(cache_->subscribe([this] { emit cacheChanged(); }));
}

RankingSync::~RankingSync() {
    stop();
}

RankingScore RankingSync::score() const {
    return computeScore(settings_.value(), progress_.value(), exam_.value());
}

void RankingSync::submit(Done done) {
    const auto &s = settings_.value();
    // Meant for the immediate answers below. It refers to `done` by reference, and the request
    // further down moves `done` away, so it must not be used after that point or be kept in a
    // callback.
    auto answer = [&done](bool ok) {
        if (done)
            done(ok);
    };
    if (!client_.allowed() || !s.onboarded || !s.shareRanking)
        return answer(false);
    // The first word of the name is what gets sent, not the full name. One of call sign and first
    // name is enough to go on.
    const QString first = firstName(s.name);
    if (s.myCall.isEmpty() && first.isEmpty())
        return answer(false);
    const RankingScore sc = score();
    QJsonObject body;
    body.insert(u"installId", installation_.value());
    body.insert(u"callsign", s.myCall.isEmpty() ? QJsonValue() : QJsonValue(s.myCall));
    body.insert(u"name", first.isEmpty() ? QJsonValue() : QJsonValue(first));
    body.insert(u"score", double(sc.score));
    body.insert(u"stages", sc.stagesDone);
    body.insert(u"accuracy", sc.accuracy ? QJsonValue(*sc.accuracy) : QJsonValue());
    body.insert(u"seconds", double(sc.seconds));
    body.insert(u"version", appVersion());
    const QByteArray text = QJsonDocument(body).toJson(QJsonDocument::Compact);
    // QJsonObject keeps its keys sorted, so equal values give equal bytes and the texts can be
    // compared directly. The practice seconds are part of the text, so a change in them alone
    // causes a new post.
    if (text == lastSent_)
        return answer(true);
    client_.post(QStringLiteral("/ranking"), text,
                 [this, text, done = std::move(done)](const ServiceReply &reply) {
                     // Remembered on success alone: after a failure the same text still differs
                     // from lastSent_ and goes out at the next synchronisation.
                     if (reply.ok()) {
                         lastSent_ = text;
                         installation_.keep();
                     }
                     if (done)
                         done(reply.ok());
                 });
}

void RankingSync::remove(std::function<void()> done) {
    if (!client_.allowed()) {
        if (done)
            done();
        return;
    }
    // Forgetting the last text makes a later submit() post again even if the score has not
    // changed, as it must when the learner rejoins after a removal.
    lastSent_.clear();
    QJsonObject body;
    body.insert(u"installId", installation_.value());
    body.insert(u"remove", true);
    // `done` runs whatever the status was, so a failed removal does not hold up the fetch that
    // follows it.
    client_.post(QStringLiteral("/ranking"), body, [done = std::move(done)](const ServiceReply &) {
        if (done)
            done();
    });
}

void RankingSync::fetch(Done done) {
    const QString id = QString::fromLatin1(QUrl::toPercentEncoding(installation_.value()));
    client_.get(QStringLiteral("/ranking?id=") + id,
                [this, done = std::move(done)](const ServiceReply &reply) {
                    bool ok = false;
                    if (reply.ok()) {
                        QJsonParseError error{};
                        const auto doc = QJsonDocument::fromJson(reply.body, &error);
                        if (error.error == QJsonParseError::NoError && doc.isObject() &&
                            doc.object().value(u"rows").isArray()) {
                            // Working on a copy of the current value keeps `extra`. A failed
                            // request, broken JSON or an answer without a `rows` array changes
                            // nothing, so the previous list and its time stay in place.
                            RankingCache c = cache_->value();
                            c.rows = rowsFromJson(doc.object().value(u"rows").toArray());
                            c.at = now_().toUTC().toString(Qt::ISODateWithMs);
                            cache_->set(std::move(c));
                            ok = true;
                        }
                    }
                    if (done)
                        done(ok);
                });
}

// The outcome of submit() is ignored, so the list is refreshed even when the score was refused.
// The lambdas are mutable because they move `done` onwards.
void RankingSync::synchronise(Done done) {
    // The list is fetched once the score (or the removal) has been answered, so that it shows it.
    if (settings_.value().shareRanking)
        submit([this, done = std::move(done)](bool) mutable { fetch(std::move(done)); });
    else
        remove([this, done = std::move(done)]() mutable { fetch(std::move(done)); });
}

void RankingSync::start() {
    // These copies are taken before subscribing, so that a change to some other setting is not
    // mistaken for a change of name, call sign or participation.
    const auto &s = settings_.value();
    lastShare_ = s.shareRanking;
    lastCall_ = s.myCall;
    lastName_ = s.name;
    // Starting a running timer restarts its countdown, so a burst of changes ends in one
    // synchronisation after the last of them.
    unsubscribe_.push_back(progress_.subscribe([this] { debounce_.start(); }));
    unsubscribe_.push_back(exam_.subscribe([this] { debounce_.start(); }));
    unsubscribe_.push_back(settings_.subscribe([this] {
        const auto &now = settings_.value();
        // The full name is compared although its first word is what is sent. Changing just the
        // surname therefore synchronises, but submit() may find the text unchanged and go straight
        // on to the fetch.
        if (now.shareRanking != lastShare_ || now.myCall != lastCall_ || now.name != lastName_) {
            lastShare_ = now.shareRanking;
            lastCall_ = now.myCall;
            lastName_ = now.name;
            synchronise();
        }
    }));
    synchronise();
    period_.start();
}

void RankingSync::stop() {
    debounce_.stop();
    period_.stop();
}

} // namespace tonikey::services
