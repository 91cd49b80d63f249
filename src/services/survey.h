#pragma once

// The monthly survey: one question a month, on a day drawn at random, asked 3 minutes after start
// when due. The answer waits under cw.nps.v1 until the service has accepted it.

#include "services/service_client.h"
#include "state/settings.h"

#include <QDate>
#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>

namespace tonikey::services {

struct SurveyAnswer {
    int score = 0;
    QString comment;
    QString callsign; // empty for null
    QString version;
    bool operator==(const SurveyAnswer &) const = default;
};

struct SurveyState {
    QString month; // "YYYY-MM"
    int day = 1;
    bool done = false;
    std::optional<SurveyAnswer> pending;

    static std::optional<SurveyState> fromJson(const QByteArray &text);
    QByteArray toJson() const;
    bool operator==(const SurveyState &) const = default;
};

enum class ScoreCategory { Detractor, Passive, Promoter };
ScoreCategory categoryOf(int score);

inline constexpr QLatin1StringView surveyKey{"cw.nps.v1"};
inline constexpr int surveyCommentLimit = 1000;

// `r` is uniform in [0, 1).
SurveyState bringUpToDate(const std::optional<SurveyState> &stored, QDate today, double r);
bool isDue(const SurveyState &state, QDate today);

class Survey : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)

public:
    static constexpr int delayMs = 180'000;

    Survey(ServiceClient &client, InstallationId &installation, state::SettingsStore &settings,
           state::KeyValueStorage &storage, QObject *parent = nullptr);

    void setToday(std::function<QDate()> today) { today_ = std::move(today); }
    void setRandom(std::function<double()> random) { random_ = std::move(random); }
    void setDelay(int ms) { timer_.setInterval(ms); }

    void start();
    void stop() { timer_.stop(); }
    bool isOpen() const { return open_; }
    // Opens the question now, whatever the day (the screens tool and tests).
    void openNow() { setOpen(true); }

    Q_INVOKABLE void answer(int score, const QString &comment);
    Q_INVOKABLE void decline();
    void sendPending();

    std::optional<SurveyState> stored() const;

signals:
    void openChanged();
    // A pending answer was accepted by the service.
    void pendingSent();

private:
    SurveyState upToDate() const;
    void store(const SurveyState &state);
    void setOpen(bool open);

    ServiceClient &client_;
    InstallationId &installation_;
    state::SettingsStore &settings_;
    state::KeyValueStorage &storage_;
    QTimer timer_;
    bool open_ = false;
    std::optional<SurveyState> started_;
    std::function<QDate()> today_ = [] { return QDate::currentDate(); };
    std::function<double()> random_;
};

} // namespace tonikey::services
