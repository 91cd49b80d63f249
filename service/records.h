#pragma once

// What the service receives and what it answers, as plain records shared by the request handlers
// and the storage backends. Times are milliseconds since the Unix epoch.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tonikey::service {

struct Ping {
    std::string installId;
    std::optional<std::string> callsign;
    std::string version;
    std::string os;
    std::int64_t at = 0;
    std::int64_t day = 0; // local day of `at` (StatsWindow::dayOf)
};

struct NpsAnswer {
    std::string installId;
    int score = 0;
    std::string comment;
    std::optional<std::string> callsign;
    std::string version;
    std::int64_t at = 0;
};

struct RankingScore {
    std::string installId;
    std::optional<std::string> callsign;
    std::optional<std::string> name;
    std::int64_t score = 0;
    int stages = 0;
    std::optional<double> accuracy;
    std::int64_t seconds = 0;
    std::string version;
    std::int64_t at = 0;
};

struct RankingRemoval {
    std::string installId;
};

struct Download {
    std::string platform;
    std::int64_t at = 0;
    std::int64_t day = 0;
};

using WriteOp = std::variant<Ping, NpsAnswer, RankingScore, RankingRemoval, Download>;

// One row of the public list. installId never leaves the service: it only marks `me`.
struct RankEntry {
    std::string installId;
    std::optional<std::string> callsign;
    std::optional<std::string> name;
    std::int64_t score = 0;
    int stages = 0;
    std::optional<double> accuracy;
    std::int64_t seconds = 0;
};

struct LabelCount {
    std::string label;
    std::int64_t count = 0;
};

struct DaySeries {
    std::int64_t day = 0; // days since the epoch in the service's time zone
    std::int64_t active = 0;
    std::int64_t fresh = 0;
    std::int64_t downloads = 0;
};

struct Person {
    std::string callsign;
    bool online = false;
    std::int64_t installs = 0;
    std::optional<std::string> version;
    std::optional<std::string> os;
    std::int64_t firstSeen = 0;
    std::int64_t lastSeen = 0;
};

struct NpsMonth {
    std::string month; // YYYY-MM
    std::int64_t responses = 0;
    std::int64_t promoters = 0;
    std::int64_t passives = 0;
    std::int64_t detractors = 0;
    double average = 0;
};

struct NpsLatest {
    int score = 0;
    std::optional<std::string> callsign;
    std::int64_t createdAt = 0;
    std::optional<std::string> version;
    std::string comment;
};

struct Totals {
    std::int64_t online = 0;
    std::int64_t onlineCallsigns = 0;
    std::int64_t installs = 0;
    std::int64_t new7d = 0;
    std::int64_t callsigns = 0;
    std::int64_t activeToday = 0;
    std::int64_t active7d = 0;
    std::int64_t active30d = 0;
    std::int64_t downloads = 0;
};

struct Stats {
    std::int64_t generatedAt = 0;
    Totals totals;
    std::vector<DaySeries> series; // 30 days, oldest first, every day present
    std::vector<LabelCount> versions;
    std::vector<LabelCount> systems;
    std::vector<LabelCount> downloads;
    std::vector<Person> people;
    std::vector<NpsMonth> npsMonths; // oldest first
    std::vector<NpsLatest> npsLatest;
};

// Windows the statistics are computed over; shared by both backends so that they agree.
struct StatsWindow {
    std::int64_t now = 0;
    std::int64_t offsetMs = 0; // time zone of days and months, east of UTC
    static constexpr std::int64_t dayMs = 86'400'000;
    static constexpr std::int64_t onlineMs = 120'000;
    static constexpr int seriesDays = 30;
    static constexpr int npsMonths = 12;
    static constexpr int latestAnswers = 20;
    static constexpr int peopleLimit = 500;

    std::int64_t dayOf(std::int64_t ms) const {
        const std::int64_t local = ms + offsetMs;
        return local >= 0 ? local / dayMs : (local - dayMs + 1) / dayMs;
    }
    std::int64_t today() const { return dayOf(now); }
    // Start (UTC ms) of a local day.
    std::int64_t dayStart(std::int64_t day) const { return day * dayMs - offsetMs; }
    // Start (UTC ms) of the local month `back` months before the current one.
    std::int64_t monthStart(int back) const;
};

} // namespace tonikey::service
