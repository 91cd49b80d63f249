#pragma once

// Everything of the app that talks to the online service, made once per run over the learner's
// records: the client, usage reports, ranking synchronisation and the monthly survey. Made
// without starting anything; the application starts the background work once its window shows.

#include "services/ranking_sync.h"
#include "services/service_client.h"
#include "services/survey.h"
#include "services/usage_reporter.h"

#include <QObject>

namespace tonikey::services {

class OnlineServices : public QObject {
    Q_OBJECT

public:
    struct Records {
        state::SettingsStore &settings;
        state::ProgressStore &progress;
        state::ExamStore &exam;
        state::KeyValueStorage &storage;
        state::KeyValueStorage &sessionArea;
    };

    OnlineServices(Records records, QString baseUrl, bool allowed, QObject *parent = nullptr);

    void start();
    void stop();
    bool started() const { return started_; }
    void setVisible(bool visible);

    ServiceClient &client() { return client_; }
    InstallationId &installation() { return installation_; }
    RankingSync &ranking() { return ranking_; }
    Survey &survey() { return survey_; }
    UsageReporter &usage() { return usage_; }
    state::KeyValueStorage &sessionArea() { return sessionArea_; }
    state::SettingsStore &settings() { return settings_; }

private:
    state::SettingsStore &settings_;
    state::KeyValueStorage &sessionArea_;
    ServiceClient client_;
    InstallationId installation_;
    UsageReporter usage_;
    RankingSync ranking_;
    Survey survey_;
    bool started_ = false;
};

} // namespace tonikey::services
