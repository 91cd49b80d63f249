// The real tonikey-service on a loopback port, over SQLite and over a PostgreSQL server started
// for the run: what each endpoint stores and answers, and what it refuses.

#include "service_harness.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <thread>
#include <utility>

using nlohmann::json;
using tonikey::testing::HttpResult;
using tonikey::testing::PostgresServer;
using tonikey::testing::ServiceProcess;

namespace {

// Each test here starts a real service process, speaks HTTP to it and judges it by status codes
// and by what the statistics and the ranking report afterwards. The fixture runs the same tests
// once per storage backend and gives each test a service with an empty database of its own. Writes
// go in through send(), which stamps the request with a chosen time, and are read back through
// stats() and ranking(), so days and months can pass without waiting. Tests that need other
// options replace the fixture's service before sending anything. The rate-limit and kill tests
// start a second process on the same database to see what the first one left there.
constexpr std::int64_t day = 86'400'000;
// 2026-05-20 15:00 in Brasília (18:00 UTC).
constexpr std::int64_t base = 1'779'300'000'000;

// The number fills the last group with leading zeros, so uuid(7) ends in 000000000007 and equal
// numbers name the same installation across calls. The text is 36 characters plus the terminator,
// which fits the buffer. The body checks below refuse an id that is not in this form.
std::string uuid(int n) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "00000000-0000-4000-8000-%012d", n);
    return buf;
}

// The service takes the time of a request from this header. Counters, series and rate limits
// therefore follow the test's clock and not the machine's.
std::map<std::string, std::string> at(std::int64_t ms) {
    return {{"X-Tonikey-Time", std::to_string(ms)}};
}

// Builds a complete usage report. A missing callsign is sent as an explicit null because the
// service refuses a body that lacks a field; json() without arguments is that null.
json ping(int n, const char *callsign = nullptr, const char *version = "0.7.1",
          const char *os = "linux") {
    return {{"installId", uuid(n)},
            {"callsign", callsign ? json(callsign) : json()},
            {"version", version},
            {"os", os}};
}

// Builds a complete ranking entry in which the points, the callsign and the name vary. At least
// one of callsign and name must be given, since an entry with both null is answered with 400.
json score(int n, std::int64_t points, const char *callsign, const char *name = nullptr) {
    return {{"installId", uuid(n)},
            {"callsign", callsign ? json(callsign) : json()},
            {"name", name ? json(name) : json()},
            {"score", points},
            {"stages", 1},
            {"accuracy", 0.5},
            {"seconds", 120},
            {"version", "0.7.1"}};
}

// The parameter is the backend name. Tests reach the service through svc(), so assigning a new
// process to service_ redirects all the helpers at once.
class ServiceTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override { service_ = start(); }

    // Returns a service on empty storage, with extra command-line options if given. Each
    // PostgreSQL start asks for a fresh database, so calling this again does not carry data over;
    // a test that wants the old data passes database() to ServiceProcess itself.
    std::unique_ptr<ServiceProcess> start(std::vector<std::string> extra = {}) {
        if (GetParam() == "sqlite")
            return std::make_unique<ServiceProcess>("sqlite", std::move(extra));
        // One server is shared by all the tests, and isolation comes from the database created for
        // each start. A server that did not come up is reported with ADD_FAILURE because the fatal
        // assertions need a function that returns void.
        auto &pg = PostgresServer::shared();
        if (!pg.available())
            ADD_FAILURE() << pg.error();
        return std::make_unique<ServiceProcess>(pg.freshDatabase(), std::move(extra));
    }

    ServiceProcess &svc() { return *service_; }

    // The default time is the same instant for every call. Requests sent without a time are
    // therefore simultaneous to the service, and no rate allowance refills between them.
    HttpResult send(const std::string &path, const json &body, std::int64_t when = base) {
        return svc().post(path, body.dump(), at(when));
    }

    // Asks for the figures as seen at the given moment; "today", "online" and the 30-day series
    // are relative to it. The request spends the address allowance like any other, which matters
    // where limits are set low. A body that is not JSON makes parse throw, and the test fails
    // there.
    json stats(std::int64_t when = base) {
        auto headers = at(when);
        headers["Authorization"] = std::string("Bearer ") + ServiceProcess::adminKey();
        const auto r = svc().post("/admin/stats", "{}", headers);
        EXPECT_EQ(r.status, 200) << r.body;
        return json::parse(r.body);
    }

    // The asker's id decides which row is flagged as `me`; the list itself is the same for
    // everybody.
    json ranking(int asker) {
        const auto r = svc().get("/ranking?id=" + uuid(asker));
        EXPECT_EQ(r.status, 200) << r.body;
        return json::parse(r.body);
    }

    std::unique_ptr<ServiceProcess> service_;
};

TEST_P(ServiceTest, EveryEndpointAnswersItsMainPath) {
    // The service names its engine "postgresql" or "sqlite", which shows that the parameter really
    // selected the storage under test.
    const auto health = svc().get("/health");
    EXPECT_EQ(health.status, 200);
    EXPECT_EQ(json::parse(health.body)["storage"],
              GetParam() == "sqlite" ? "sqlite" : "postgresql");

    EXPECT_EQ(send("/ping", ping(1, "PY2ABC")).status, 200);
    EXPECT_EQ(send("/nps", {{"installId", uuid(1)},
                            {"score", 9},
                            {"comment", "Ótimo para treinar"},
                            {"callsign", "PY2ABC"},
                            {"version", "0.7.1"}})
                  .status,
              200);
    EXPECT_EQ(send("/ranking", score(1, 400, "PY2ABC", "Ana")).status, 200);

    // The whole row is compared, so a renamed, missing or additional field fails here. The
    // callsign goes in as "callsign" and comes back as "call".
    const json list = ranking(1);
    ASSERT_EQ(list["rows"].size(), 1u);
    const json row = list["rows"][0];
    EXPECT_EQ(row, json::parse(R"({"pos":1,"call":"PY2ABC","name":"Ana","score":400,"stages":1,
                                   "accuracy":0.5,"seconds":120,"me":true})"));

    const auto redirect = svc().get("/download/windows");
    EXPECT_EQ(redirect.status, 404) << "no address configured for windows";
    // A removal carries the id and `remove` alone, without the fields of a score. The value has to
    // be true: false is refused among the bad bodies below.
    EXPECT_EQ(svc().post("/ranking", json{{"installId", uuid(1)}, {"remove", true}}.dump()).status,
              200);
    EXPECT_TRUE(ranking(1)["rows"].empty());

    // The removal took away the ranking entry only. The installation, its callsign and the survey
    // answer are still counted.
    const json s = stats();
    EXPECT_EQ(s["totals"]["installs"], 1);
    EXPECT_EQ(s["totals"]["callsigns"], 1);
    EXPECT_EQ(s["nps"]["latest"][0]["comment"], "Ótimo para treinar");
    for (const char *field :
         {"generatedAt", "totals", "series", "versions", "systems", "downloads", "people", "nps"})
        EXPECT_TRUE(s.contains(field)) << field;
}

TEST_P(ServiceTest, DownloadsAreCountedPerPlatformAndRedirected) {
    auto svcWithLinks =
        start({"--download", "linux=https://tonikey.com.br/tonikey.deb", "--download",
               "macos=https://tonikey.com.br/tonikey.dmg", "--rate-admin", "0",
               // The statistics are polled below, as often as a slow write makes it take, all at
               // the same request time: no refill would ever come for them.
               "--rate-address", "0"});
    service_ = std::move(svcWithLinks);
    // Three linux downloads fall on today, yesterday and the day before. With the macos one today,
    // the last three days of the series must read 1, 1 and 2, and the total 4.
    for (int i = 0; i < 3; ++i) {
        const auto r = svc().request("GET", "/download/linux", {}, at(base - i * day));
        EXPECT_EQ(r.status, 302);
        EXPECT_EQ(r.headers.at("location"), "https://tonikey.com.br/tonikey.deb");
    }
    EXPECT_EQ(svc().request("GET", "/download/macos", {}, at(base)).status, 302);
    EXPECT_EQ(svc().get("/download/..%2Fetc").status, 404);
    // The count is written after the redirect goes out; the statistics follow shortly.
    json s;
    // The deadline runs on the steady clock, unlike the fixed request time. If the count never
    // arrives, the loop ends after 30 seconds and the checks below report the wrong figure instead
    // of hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (true) {
        s = stats();
        if (s["totals"]["downloads"] == 4 || std::chrono::steady_clock::now() > deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(s["totals"]["downloads"], 4);
    EXPECT_EQ(s["downloads"], json::parse(R"([{"label":"linux","count":3},
                                               {"label":"macos","count":1}])"));
    // The series runs from the oldest day to the newest, so index 29 is the day of the request.
    EXPECT_EQ(s["series"][29]["downloads"], 2);
    EXPECT_EQ(s["series"][28]["downloads"], 1);
    EXPECT_EQ(s["series"][27]["downloads"], 1);
}

TEST_P(ServiceTest, RankingOrdersByScoreThenWhoReachedItFirstAndMarksOnlyTheAsker) {
    // Installations 1 and 3 tie at 500 points, and 1 got there two seconds earlier, so it must
    // stay ahead. Installation 3 has no callsign and is known by its name.
    ASSERT_EQ(send("/ranking", score(1, 500, "PY2AAA"), base).status, 200);
    ASSERT_EQ(send("/ranking", score(2, 900, "PY2BBB"), base + 1000).status, 200);
    ASSERT_EQ(send("/ranking", score(3, 500, nullptr, "Bia"), base + 2000).status, 200);
    ASSERT_EQ(send("/ranking", score(4, 250, "PU2CCC"), base + 3000).status, 200);
    // Sending the same score again later does not move a learner behind an equal score.
    ASSERT_EQ(send("/ranking", score(1, 500, "PY2AAA"), base + 9000).status, 200);

    const json rows = ranking(3)["rows"];
    ASSERT_EQ(rows.size(), 4u);
    std::vector<std::string> names;
    for (const auto &r : rows) {
        // An entry without a callsign carries null there, and its name identifies it.
        names.push_back(r["call"].is_null() ? r["name"].get<std::string>()
                                            : r["call"].get<std::string>());
        // The name has just been added, so the size is the row's position counted from 1.
        EXPECT_EQ(r["pos"], names.size());
        EXPECT_EQ(r["me"], names.back() == "Bia");
        // The id is what lets an installation change or remove its entry, so the public list must
        // not reveal it. The count of eight fields catches any other addition.
        EXPECT_FALSE(r.contains("installId"));
        EXPECT_EQ(r.size(), 8u) << r.dump();
    }
    EXPECT_EQ(names, (std::vector<std::string>{"PY2BBB", "PY2AAA", "Bia", "PU2CCC"}));

    // Raising a score moves the learner up; an unknown asker sees no `me` at all.
    ASSERT_EQ(send("/ranking", score(4, 1000, "PU2CCC"), base + 10000).status, 200);
    // Id 99 has never sent anything and still gets the full list. The flag is present in each row,
    // as false.
    const json after = ranking(99)["rows"];
    EXPECT_EQ(after[0]["call"], "PU2CCC");
    for (const auto &r : after)
        EXPECT_FALSE(r["me"].get<bool>());
}

TEST_P(ServiceTest, NpsFiguresPerMonthAndLatestAnswers) {
    // April: 2 promoters, 1 passive, 1 detractor. May: 1 promoter, 2 detractors.
    const std::int64_t april = base - 30 * day;
    const std::vector<std::pair<int, std::int64_t>> answers = {
        {10, april}, {9, april + 1}, {7, april + 2}, {3, april + 3},
        {9, base},   {0, base + 1},  {6, base + 2}};
    // Braced lists are evaluated from left to right, so ++n in the first field has taken effect
    // when the later fields test n == 7. Each answer gets its own installation, and the seventh
    // alone has a comment and a callsign.
    int n = 0;
    for (const auto &[value, when] : answers)
        ASSERT_EQ(send("/nps",
                       {{"installId", uuid(++n)},
                        {"score", value},
                        {"comment", n == 7 ? "Falta o modo noturno" : ""},
                        {"callsign", n == 7 ? json("PY2XYZ") : json()},
                        {"version", "0.7.1"}},
                       when)
                      .status,
                  200);
    const json nps = stats(base + 3)["nps"];
    // The score is promoters minus detractors as a percentage of the answers. April gives (2 - 1)
    // / 4 = 25 and an average of 29 / 4 = 7.25; May gives (1 - 2) / 3 = -33.3, reported as -33,
    // and 15 / 3 = 5.
    EXPECT_EQ(nps["months"], json::parse(R"([
        {"month":"2026-04","nps":25,"average":7.25,"responses":4,"promoters":2,"passives":1,
         "detractors":1},
        {"month":"2026-05","nps":-33,"average":5.0,"responses":3,"promoters":1,"passives":0,
         "detractors":2}])"));
    ASSERT_EQ(nps["latest"].size(), 7u);
    // Latest answers come newest first. This one was sent at base + 2, hence the .002 in its time,
    // and the 10 sent first of all is last in the list.
    EXPECT_EQ(nps["latest"][0], json::parse(R"({"score":6,"callsign":"PY2XYZ",
        "created_at":"2026-05-20T18:00:00.002Z","version":"0.7.1","comment":"Falta o modo noturno"})"));
    EXPECT_EQ(nps["latest"][6]["score"], 10);
}

TEST_P(ServiceTest, StatisticsCountPingsSpreadOverDays) {
    // Install 1 (PY2AAA) every day for 40 days, install 2 (PY2AAA too, newer version) today and
    // 5 days ago, install 3 without a callsign 10 days ago, install 4 (PU2BBB, windows) 90 s ago.
    for (int d = 39; d >= 0; --d)
        ASSERT_EQ(send("/ping", ping(1, "PY2AAA", "0.7.0"), base - d * day - 600'000).status, 200);
    // The pings of installation 2 are both on the newer version and share a callsign with
    // installation 1. That separates what is counted per installation from what is counted per
    // callsign.
    ASSERT_EQ(send("/ping", ping(2, "PY2AAA"), base - 5 * day).status, 200);
    ASSERT_EQ(send("/ping", ping(2, "PY2AAA"), base - 30'000).status, 200);
    ASSERT_EQ(send("/ping", ping(3, nullptr, "0.7.1", "macos"), base - 10 * day).status, 200);
    ASSERT_EQ(send("/ping", ping(4, "PU2BBB", "0.7.1", "windows"), base - 90'000).status, 200);

    const json s = stats(base);
    EXPECT_EQ(s["generatedAt"], "2026-05-20T18:00:00.000Z");
    // Online are installations 2 and 4, seen 30 and 90 seconds ago; installation 1 was last seen
    // ten minutes ago and is not. New within seven days are 2 and 4. Active today and within seven
    // days are 1, 2 and 4, and installation 3 joins them only in the 30-day figure.
    EXPECT_EQ(s["totals"], json::parse(R"({"online":2,"online_callsigns":2,"installs":4,
        "new_7d":2,"callsigns":2,"active_today":3,"active_7d":3,"active_30d":4,"downloads":0})"));
    const json &series = s["series"];
    ASSERT_EQ(series.size(), 30u);
    EXPECT_EQ(series[0]["day"], "2026-04-21");
    EXPECT_EQ(series[29]["day"], "2026-05-20");
    // A day's `new` counts installations first seen on it, while `active` includes the returning
    // ones: today 1, 2 and 4 were active and only 4 was new.
    EXPECT_EQ(series[29], json::parse(R"({"day":"2026-05-20","active":3,"new":1,"downloads":0})"));
    EXPECT_EQ(series[24], json::parse(R"({"day":"2026-05-15","active":2,"new":1,"downloads":0})"));
    EXPECT_EQ(series[19], json::parse(R"({"day":"2026-05-10","active":2,"new":1,"downloads":0})"));
    EXPECT_EQ(series[0]["active"], 1);
    EXPECT_EQ(series[0]["new"], 0) << "install 1 is older than the series";

    // An installation counts once, under what it reported, however many pings it sent: the 40
    // pings of installation 1 add a single 0.7.0.
    EXPECT_EQ(s["versions"], json::parse(R"([{"label":"0.7.1","count":3},
                                              {"label":"0.7.0","count":1}])"));
    EXPECT_EQ(s["systems"], json::parse(R"([{"label":"linux","count":2},{"label":"macos","count":1},
                                             {"label":"windows","count":1}])"));
    // People are grouped by callsign, so installations 1 and 2 form one entry and installation 3,
    // without a callsign, is left out.
    ASSERT_EQ(s["people"].size(), 2u);
    const json &first = s["people"][0]; // the most recent access first
    EXPECT_EQ(first["callsign"], "PY2AAA");
    EXPECT_EQ(first["installs"], 2);
    EXPECT_EQ(first["online"], true);
    // A merged entry takes its version from the latest access, made by installation 2, and its
    // first sighting from the earliest, made by installation 1: 39 days and ten minutes before
    // base.
    EXPECT_EQ(first["version"], "0.7.1");
    EXPECT_EQ(first["first_seen"], "2026-04-11T17:50:00.000Z");
    EXPECT_EQ(s["people"][1]["callsign"], "PU2BBB");
    EXPECT_EQ(s["people"][1]["os"], "windows");

    // Three minutes later nobody is online any more.
    EXPECT_EQ(stats(base + 180'000)["totals"]["online"], 0);
}

TEST_P(ServiceTest, AdministratorKeyIsChecked) {
    const std::string good = std::string("Bearer ") + ServiceProcess::adminKey();
    // The wrong keys stand between two correct ones, so a success must not open the way for what
    // follows, and a refusal must not spoil a later correct key.
    const std::vector<std::pair<std::map<std::string, std::string>, int>> cases = {
        {{{"Authorization", good}}, 200},
        {{{"Authorization", good + "x"}}, 401},
        {{{"Authorization", "Bearer "}}, 401},
        {{{"Authorization", std::string("Basic ") + ServiceProcess::adminKey()}}, 401},
        {{}, 401},
        {{{"Authorization", good}}, 200}, // the remembered key still checks the whole key
    };
    for (const auto &[headers, status] : cases) {
        const auto r = svc().post("/admin/stats", "{}", headers);
        EXPECT_EQ(r.status, status) << (headers.empty() ? "no header" : headers.begin()->second);
    }
    const auto log = svc().folder() + "/access.log";
    // The service is stopped before its log is opened, so no request is still being recorded while
    // the file is read.
    svc().stop();
    std::ifstream in(log);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    // Finding the path first proves that the requests were logged; without it an empty log would
    // pass the check for the key.
    EXPECT_NE(text.find("\"path\":\"/api/admin/stats\""), std::string::npos);
    EXPECT_EQ(text.find(ServiceProcess::adminKey()), std::string::npos);
}

TEST_P(ServiceTest, BadBodiesAreRefusedAndNothingIsStored) {
    const std::string id = uuid(7);
    // A valid report, used below behind 64 KiB of blanks. Blanks before JSON are allowed, so its
    // length is the one reason left for refusing that body.
    const std::string good = ping(7, "PY2ABC").dump();
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/ping", "not json"},
        {"/ping", "[1,2]"},
        {"/ping", R"({"installId":")" + id + R"(","callsign":null,"version":"0.7.1"})"},
        {"/ping", R"({"installId":")" + id +
                      R"(","callsign":null,"version":"0.7.1","os":"linux","extra":1})"},
        {"/ping", R"({"installId":")" + id + R"(","installId":")" + id +
                      R"(","callsign":null,"version":"0.7.1","os":"linux"})"},
        {"/ping", R"({"installId":"not-a-uuid","callsign":null,"version":"0.7.1","os":"linux"})"},
        {"/ping",
         R"({"installId":")" + id + R"(","callsign":"PY2","version":"0.7.1","os":"linux"})"},
        {"/ping",
         R"({"installId":")" + id +
             R"(","callsign":"PY2ABC'; DROP TABLE installs;--","version":"0.7.1","os":"linux"})"},
        {"/ping",
         R"({"installId":")" + id + R"(","callsign":null,"version":"1' OR '1'='1","os":"linux"})"},
        {"/ping", R"({"installId":")" + id + R"(","callsign":null,"version":"0.7.1","os":"beos"})"},
        {"/ping", R"({"installId":")" + id + R"(","callsign":7,"version":"0.7.1","os":"linux"})"},
        {"/ping",
         R"({"installId":")" + id + R"(","callsign":{"a":1},"version":"0.7.1","os":"linux"})"},
        {"/ping", std::string(200, '[') + std::string(200, ']')},
        {"/nps", R"({"installId":")" + id +
                     R"(","score":11,"comment":"","callsign":null,"version":"0.7.1"})"},
        {"/nps", R"({"installId":")" + id +
                     R"(","score":"9","comment":"","callsign":null,"version":"0.7.1"})"},
        {"/nps", R"({"installId":")" + id +
                     R"(","score":8.5,"comment":"","callsign":null,"version":"0.7.1"})"},
        {"/nps", R"({"installId":")" + id + R"(","score":9,"comment":")" + std::string(1001, 'a') +
                     R"(","callsign":null,"version":"0.7.1"})"},
        {"/ranking", R"({"installId":")" + id + R"(","remove":false})"},
        {"/ranking",
         R"({"installId":")" + id +
             R"(","callsign":null,"name":null,"score":10,"stages":0,"accuracy":null,"seconds":0,"version":"0.7.1"})"},
        {"/ranking",
         R"({"installId":")" + id +
             R"(","callsign":"PY2ABC","name":null,"score":-1,"stages":0,"accuracy":null,"seconds":0,"version":"0.7.1"})"},
        {"/ranking",
         R"({"installId":")" + id +
             R"(","callsign":"PY2ABC","name":null,"score":99999999999,"stages":0,"accuracy":null,"seconds":0,"version":"0.7.1"})"},
        {"/ranking",
         R"({"installId":")" + id +
             R"(","callsign":"PY2ABC","name":null,"score":100,"stages":3,"accuracy":null,"seconds":0,"version":"0.7.1"})"},
        {"/ranking",
         R"({"installId":")" + id +
             R"(","callsign":"PY2ABC","name":null,"score":100,"stages":0,"accuracy":1.5,"seconds":0,"version":"0.7.1"})"},
        {"/ranking",
         R"({"installId":")" + id + R"(","callsign":null,"name":")" + std::string(41, 'x') +
             R"(","score":100,"stages":0,"accuracy":null,"seconds":0,"version":"0.7.1"})"},
        {"/ranking",
         R"({"installId":")" + id +
             R"(","callsign":null,"name":"a\u0000b","score":100,"stages":0,"accuracy":null,"seconds":0,"version":"0.7.1"})"},
        {"/admin/stats", R"({"since":1})"},
    };
    // Sent with every case, so that the statistics request fails on its body with 400 and not
    // earlier with 401.
    const std::string key = std::string("Bearer ") + ServiceProcess::adminKey();
    for (const auto &[path, body] : cases) {
        const auto r = svc().post(path, body, {{"Authorization", key}});
        // The message is cut to 120 characters because some of the bodies are over a thousand
        // long.
        EXPECT_EQ(r.status, 400) << path << " " << body.substr(0, 120);
    }
    // A body past the limit is refused before it is read.
    EXPECT_EQ(svc().post("/ping", std::string(64 * 1024, ' ') + good).status, 413);
    EXPECT_EQ(svc().get("/ranking?id=' OR 1=1 --").status, 400);

    // All the cases share one id or none, so a single write that slipped through would show up in
    // one of these three places.
    const json s = stats();
    EXPECT_EQ(s["totals"]["installs"], 0);
    EXPECT_TRUE(s["nps"]["latest"].empty());
    EXPECT_TRUE(ranking(7)["rows"].empty());
    EXPECT_EQ(send("/ping", ping(7, "PY2ABC")).status, 200) << "the service still works";
}

// Free text may hold quotes and semicolons (names like D'Ávila): it is stored exactly as sent.
TEST_P(ServiceTest, FreeTextWithSqlMetacharactersIsStoredVerbatim) {
    // The text reaches the service as valid JSON because dump() escapes the quotes and the
    // backslash. What is tested is the way from there into the database and back, the LIKE
    // wildcards % and _ included.
    const std::string name = "D'Ávila\"; DROP TABLE ranking;--";
    const std::string comment = "ótimo'); DELETE FROM nps; -- \\ %_";
    ASSERT_EQ(send("/ranking", score(1, 300, nullptr, name.c_str())).status, 200);
    ASSERT_EQ(send("/nps", {{"installId", uuid(1)},
                            {"score", 8},
                            {"comment", comment},
                            {"callsign", nullptr},
                            {"version", "0.7.1"}})
                  .status,
              200);
    EXPECT_EQ(ranking(1)["rows"][0]["name"], name);
    EXPECT_EQ(stats()["nps"]["latest"][0]["comment"], comment);
}

TEST_P(ServiceTest, UnknownPathsAndWrongMethods) {
    EXPECT_EQ(svc().get("/nothing").status, 404);
    EXPECT_EQ(svc().request("GET", "/", {}).status, 404);
    // A known path with the wrong method is answered with 405 and names the accepted method,
    // whereas an unknown path gets 404.
    const auto r = svc().get("/ping");
    EXPECT_EQ(r.status, 405);
    EXPECT_EQ(r.headers.at("allow"), "POST");
    EXPECT_EQ(svc().request("DELETE", "/ranking").status, 405);
    EXPECT_EQ(svc().post("/health", "{}").status, 405);
}

TEST_P(ServiceTest, RateLimitsPerInstallationAndPerAddress) {
    // The numbers after the slash are how many requests pass at once: three per installation and
    // eight per address. All requests below carry the same time, so nothing refills.
    service_ = start({"--rate-install", "0.01/3", "--rate-address", "0.01/8"});
    const std::vector<int> expected = {200, 200, 200, 429};
    for (int status : expected)
        EXPECT_EQ(send("/ping", ping(1)).status, status);
    // A refused request still costs the address one of its eight. Installation 1 uses five, three
    // answered and two refused, and installations 2, 3 and 4 use the rest, so installation 5 meets
    // an empty address allowance with its very first ping.
    const auto limited = send("/ping", ping(1));
    EXPECT_EQ(limited.status, 429);
    EXPECT_FALSE(limited.headers.count("retry-after") == 0);
    // Other installations from the same address go on until the address runs dry.
    EXPECT_EQ(send("/ping", ping(2)).status, 200);
    EXPECT_EQ(send("/ping", ping(3)).status, 200);
    EXPECT_EQ(send("/ping", ping(4)).status, 200);
    EXPECT_EQ(send("/ping", ping(5)).status, 429);
    // This address is spent now, the statistics are asked through a second instance.
    auto first = std::exchange(service_, std::make_unique<ServiceProcess>(svc().database()));
    // Four and not five, because the refused ping of installation 5 stored nothing. The first
    // process is kept in `first` and still runs on the same database during this request.
    EXPECT_EQ(stats()["totals"]["installs"], 4);
}

TEST_P(ServiceTest, AnsweredWritesSurviveAKill) {
    std::vector<std::thread> senders;
    std::atomic<int> answered{0};
    // One list per thread, all created before the threads start. Each thread appends to its own
    // list and needs no lock; the main thread reads them after the joins.
    std::vector<std::vector<int>> acknowledged(4);
    for (int t = 0; t < 4; ++t)
        senders.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) {
                // Steps of 1000 keep the four ranges apart, so every ping is a new installation
                // and each acknowledged number stands for one stored row.
                const int n = t * 1000 + i;
                if (send("/ping", ping(n)).status == 200) {
                    acknowledged[static_cast<std::size_t>(t)].push_back(n);
                    ++answered;
                }
            }
        });
    // The kill comes after at least 60 of the 200 pings were answered, normally while others are
    // still on their way.
    while (answered < 60)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The database name is taken while the process is alive, for the direct look at the data and
    // for the restart.
    const std::string database = svc().database();
    svc().kill9();
    for (auto &s : senders)
        s.join();
    // Read without the service. There may be more ids here than acknowledged ones, because a ping
    // can be stored and its answer lost in the kill; the opposite must not happen.
    const auto stored = tonikey::testing::storedInstallIds(database);
    std::size_t count = 0;
    for (const auto &list : acknowledged)
        for (int n : list) {
            ++count;
            EXPECT_EQ(stored.count(uuid(n)), 1u) << "answered ping of " << uuid(n) << " was lost";
        }
    EXPECT_GE(count, 60u);
    // And the service starts again on what the kill left.
    auto killed = std::exchange(service_, std::make_unique<ServiceProcess>(database));
    // Compared with what is stored and not with what was acknowledged, for the same reason.
    EXPECT_EQ(stats()["totals"]["installs"].get<std::size_t>(), stored.size());
}

// The last argument turns the backend into the end of the test's name, which has to be letters,
// digits or underscores. A value other than "sqlite" would take the PostgreSQL way in start().
INSTANTIATE_TEST_SUITE_P(Backends, ServiceTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto &param) { return param.param; });

} // namespace
