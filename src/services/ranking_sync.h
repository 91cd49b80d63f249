#pragma once

// Keeps the learner's score on the service and the list in the cache: at start, 20 s after the
// last progress or exam change, every 5 minutes while visible, and at once when taking part or
// the name the learner is listed by changes. Calls are not serialised; each answer simply
// replaces the cache when it arrives.

#include "base/listener_list.h"
#include "services/ranking_score.h"
#include "services/service_client.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

namespace tonikey::services {

class RankingSync : public QObject {
    Q_OBJECT

public:
    struct Timing {
        int debounceMs = 20'000;
        int periodMs = 300'000;
    };
    using Done = std::function<void(bool)>;

    RankingSync(ServiceClient &client, InstallationId &installation, state::SettingsStore &settings,
                state::ProgressStore &progress, state::ExamStore &exam,
                state::KeyValueStorage &storage, Timing timing, QObject *parent = nullptr);
    RankingSync(ServiceClient &client, InstallationId &installation, state::SettingsStore &settings,
                state::ProgressStore &progress, state::ExamStore &exam,
                state::KeyValueStorage &storage, QObject *parent = nullptr)
        : RankingSync(client, installation, settings, progress, exam, storage, Timing{}, parent) {}
    ~RankingSync() override;

    RankingCacheStore &cache() { return *cache_; }
    RankingScore score() const;

    // Answers true when sent (or identical to the last text sent), false when not allowed, with
    // nothing to name the learner by, or failed.
    void submit(Done done = {});
    void remove(std::function<void()> done = {});
    void fetch(Done done = {});
    // Submit (or remove, when not taking part), then fetch; `done` hears the fetch.
    void synchronise(Done done = {});

    void start();
    void stop();
    void setVisible(bool visible) { visible_ = visible; }
    bool syncPending() const { return debounce_.isActive(); }

    // The time stored with the cache.
    void setClock(std::function<QDateTime()> now) { now_ = std::move(now); }

signals:
    void cacheChanged();

private:
    ServiceClient &client_;
    InstallationId &installation_;
    state::SettingsStore &settings_;
    state::ProgressStore &progress_;
    state::ExamStore &exam_;
    state::KeyValueStorage &storage_;
    std::unique_ptr<RankingCacheStore> cache_;
    QTimer debounce_;
    QTimer period_;
    bool visible_ = true;
    QByteArray lastSent_;
    bool lastShare_ = true;
    QString lastCall_;
    QString lastName_;
    std::function<QDateTime()> now_ = [] { return QDateTime::currentDateTimeUtc(); };
    std::vector<base::Subscription> unsubscribe_;
};

} // namespace tonikey::services
