// The app's clients of the online service, each against the real tonikey-service on loopback.

#include "service_harness.h"
#include "services/admin_stats.h"
#include "services/online_services.h"
#include "services/ranking_sync.h"
#include "services/survey.h"
#include "services/usage_reporter.h"
#include "state/exam_record.h"
#include "state/learner_state.h"
#include "state/sqlite_storage.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using nlohmann::json;
using namespace tonikey;
namespace harness = tonikey::testing;
using harness::ServiceProcess;

namespace {

// Runs the app's service clients in a Qt event loop against a real service process and compares
// three sides: the requests that went out, the local storage, and what the service then reports.
// The fixture gives each test a service on SQLite, a temporary storage file and the learner's
// state on top of it. A test calls track() on a client before its first request and settle() after
// each step, since replies arrive only while the event loop runs. Tests of an absent service point
// a client at a loopback port where no answer is expected.
QCoreApplication &app() {
    // QCoreApplication keeps references to argc and argv for its whole life, so these are static
    // like the instance itself.
    static int argc = 1;
    static char name[] = "service_clients_test";
    static char *argv[] = {name, nullptr};
    static QCoreApplication instance(argc, argv);
    return instance;
}

// Members are destroyed in reverse order, so the state objects and the installation id go before
// the storage they refer to, and the service process goes last.
class ClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Timers and network replies need an application object, so it must exist before any
        // client is created.
        app();
        folder_ = harness::makeTempDir("tonikey-clients");
        storage_ = state::SqliteStorage::open(QString::fromStdString(folder_ + "/storage.sqlite3"));
        // A failed fatal assertion in SetUp makes the test body be skipped, so the tests can use
        // the storage without checking it.
        ASSERT_TRUE(storage_);
        learner_ = std::make_unique<state::LearnerState>(*storage_);
        exam_ = state::makeExamStore(*storage_);
        client_ =
            std::make_unique<services::ServiceClient>(QString::fromStdString(service_.baseUrl()));
        installation_ = std::make_unique<services::InstallationId>(*storage_);
    }
    void TearDown() override { harness::removeTree(folder_); }

    // Finishes the welcome flow with the given identity. set() passes the current settings to the
    // function and takes back the changed copy, so other fields keep their values.
    void onboard(const QString &call, const QString &name = QStringLiteral("Ana Maria")) {
        learner_->settings().set([&](state::Settings s) {
            s.onboarded = true;
            s.myCall = call;
            s.name = name;
            return s;
        });
    }

    // Waits until every request the client sent has been answered.
    void settle(services::ServiceClient &client) {
        QSignalSpy spy(&client, &services::ServiceClient::answered);
        // Waits at most 200 times 10 ms and then returns without failing; the check after the call
        // shows what is missing. qWait runs the event loop, without which no answer could arrive.
        for (int i = 0; i < 200 && answered_ < client.sent(); ++i)
            QTest::qWait(10);
    }
    // Must come before the client's first request: an answer that was not counted would leave
    // settle() waiting its full two seconds. The signal also comes for requests that failed, which
    // is how settle() works with an absent service.
    void track(services::ServiceClient &client) {
        QObject::connect(&client, &services::ServiceClient::answered,
                         [this](const QString &path, int) {
                             ++answered_;
                             paths_.push_back(path);
                         });
    }
    // Compares the whole path. For "/ranking" this counts scores and removals but not fetches of
    // the list, which do not appear under that exact path.
    int count(const QString &path) const {
        return int(std::count(paths_.begin(), paths_.end(), path));
    }

    // Goes through the harness and not through client_, so it does not disturb the counts of sent
    // and answered requests.
    json stats() {
        const auto r =
            service_.post("/admin/stats", "{}",
                          {{"Authorization", std::string("Bearer ") + ServiceProcess::adminKey()}});
        EXPECT_EQ(r.status, 200);
        return json::parse(r.body);
    }

    // Built with the fixture, before SetUp runs, because the client needs its address.
    ServiceProcess service_{"sqlite"};
    std::string folder_;
    std::unique_ptr<state::SqliteStorage> storage_;
    std::unique_ptr<state::LearnerState> learner_;
    std::unique_ptr<state::ExamStore> exam_;
    std::unique_ptr<services::ServiceClient> client_;
    std::unique_ptr<services::InstallationId> installation_;
    int answered_ = 0;
    std::vector<QString> paths_;
};

TEST_F(ClientTest, UsageReportsFollowTheSettingsAndTheCallsign) {
    track(*client_);
    services::UsageReporter usage(*client_, *installation_, learner_->settings());
    // Before the welcome flow is finished nothing is sent.
    usage.start();
    EXPECT_EQ(client_->sent(), 0);
    // This reporter is stopped before the settings change; the second one alone must account for
    // the reports counted below.
    usage.stop();

    onboard(QStringLiteral("PY2ABC"));
    services::UsageReporter reporter(*client_, *installation_, learner_->settings());
    reporter.start();
    settle(*client_);
    EXPECT_EQ(count(QStringLiteral("/ping")), 1);

    // A new name alone sends nothing; a new callsign sends one report at once.
    learner_->settings().set([](state::Settings s) {
        s.name = QStringLiteral("Bia");
        return s;
    });
    learner_->settings().set([](state::Settings s) {
        s.myCall = QStringLiteral("PU2XYZ");
        return s;
    });
    settle(*client_);
    EXPECT_EQ(count(QStringLiteral("/ping")), 2);

    // Hidden: the timer sends nothing; visible again: one report at once.
    reporter.setVisible(false);
    reporter.setVisible(true);
    settle(*client_);
    EXPECT_EQ(count(QStringLiteral("/ping")), 3);

    // With sharing off nothing more goes out, the callsign changing included.
    learner_->settings().set([](state::Settings s) {
        s.shareUsage = false;
        s.myCall = QStringLiteral("PY2ZZZ");
        return s;
    });
    // Asking directly is refused as well, so the sharing setting governs manual reports and not
    // just the automatic ones.
    EXPECT_FALSE(reporter.report());
    settle(*client_);
    EXPECT_EQ(count(QStringLiteral("/ping")), 3);

    // One installation used two callsigns, which gives one install and two people. The third
    // callsign is absent because it was set together with the end of sharing.
    const json s = stats();
    EXPECT_EQ(s["totals"]["installs"], 1);
    ASSERT_EQ(s["people"].size(), 2u);
    EXPECT_EQ(s["people"][0]["callsign"], "PU2XYZ");
    EXPECT_EQ(s["systems"][0]["label"], "linux");
    // The identifier the service counted is the one stored once it answered.
    EXPECT_EQ(storage_->get(QStringLiteral("cw.install.id")), installation_->value().toUtf8());
}

TEST_F(ClientTest, RankingWaitsAfterAProgressChangeAndSendsAnUnchangedScoreOnce) {
    onboard(QStringLiteral("PY2ABC"));
    track(*client_);
    // The 300 is the wait in milliseconds after a progress change. It is long enough for the check
    // at 100 ms to come before it and short enough for the two-second wait further down.
    services::RankingSync sync(*client_, *installation_, learner_->settings(), learner_->progress(),
                               *exam_, *storage_, {300, 600'000});
    sync.start();
    settle(*client_);
    EXPECT_EQ(count(QStringLiteral("/ranking")), 1) << "the first sync sends the score";
    ASSERT_EQ(sync.cache().value().rows.size(), 1);
    EXPECT_TRUE(sync.cache().value().rows[0].me);
    EXPECT_EQ(sync.cache().value().rows[0].score, 0);

    // This practice entry takes the learner's score from 0 to 100, the value awaited below.
    learner_->progress().set([](state::Progress p) {
        state::PracticeEntry e;
        e.chars = 100;
        e.accuracy = 0.5;
        e.wpm = 20;
        p.sessions.prepend(e);
        return p;
    });
    EXPECT_TRUE(sync.syncPending());
    QTest::qWait(100);
    EXPECT_EQ(count(QStringLiteral("/ranking")), 1) << "nothing before the delay ends";
    // value(0) gives a default row when the list is empty, where an index would be out of range.
    // The loop ends after two seconds at the latest.
    for (int i = 0; i < 100 && sync.cache().value().rows.value(0).score != 100; ++i)
        QTest::qWait(20);
    settle(*client_);
    EXPECT_EQ(count(QStringLiteral("/ranking")), 2);
    EXPECT_EQ(sync.cache().value().rows.value(0).score, 100);
    EXPECT_FALSE(sync.cache().value().at.isEmpty());

    bool fetched = false;
    // The callback writes to a local variable, so settle() has to follow before the variable is
    // read. The list is fetched even though the score stays at home.
    sync.synchronise([&](bool ok) { fetched = ok; });
    settle(*client_);
    EXPECT_TRUE(fetched);
    EXPECT_EQ(count(QStringLiteral("/ranking")), 2) << "an unchanged score is not sent again";

    // Leaving the ranking removes the learner at once.
    learner_->settings().set([](state::Settings s) {
        s.shareRanking = false;
        return s;
    });
    settle(*client_);
    // A request sent as a consequence of the first answers could be missed by one settle(). The
    // pause and the second call catch it, so exactly one removal is counted.
    QTest::qWait(50);
    settle(*client_);
    EXPECT_EQ(count(QStringLiteral("/ranking")), 3);
    EXPECT_TRUE(sync.cache().value().rows.isEmpty());
}

TEST_F(ClientTest, WithoutCallsignOrNameNoScoreIsSentButTheListIsFetched) {
    onboard({}, {});
    // Another learner's score is stored directly through the harness. The list is then not empty,
    // and the fetch has something to show.
    ASSERT_EQ(service_
                  .post("/ranking", R"({"installId":"00000000-0000-4000-8000-000000000001",
                        "callsign":"PY2OTH","name":null,"score":500,"stages":0,"accuracy":null,
                        "seconds":0,"version":"0.7.1"})")
                  .status,
              200);
    track(*client_);
    services::RankingSync sync(*client_, *installation_, learner_->settings(), learner_->progress(),
                               *exam_, *storage_);
    // Starts as true so that false can only come from the callback. It is checked before the event
    // loop runs, so submit() must refuse at once and not after a request.
    bool submitted = true;
    sync.submit([&](bool ok) { submitted = ok; });
    EXPECT_FALSE(submitted);
    bool fetched = false;
    sync.fetch([&](bool ok) { fetched = ok; });
    settle(*client_);
    EXPECT_TRUE(fetched);
    // A single row, the other learner's: the refused submission left no entry of our own.
    ASSERT_EQ(sync.cache().value().rows.size(), 1);
    EXPECT_EQ(sync.cache().value().rows[0].call, "PY2OTH");
    EXPECT_FALSE(sync.cache().value().mine());
}

TEST_F(ClientTest, SurveyAnswerStaysPendingThroughAFailureAndARestart) {
    onboard(QStringLiteral("PY2ABC"));
    const QDate today(2026, 5, 20);
    // The service is down: the answer stays pending.
    services::ServiceClient down(QStringLiteral("http://127.0.0.1:9/api"));
    track(down);
    {
        // The survey lives in its own block and is gone before the next one starts, so the storage
        // is all that links the two runs.
        services::Survey survey(down, *installation_, learner_->settings(), *storage_);
        survey.setToday([&] { return today; });
        survey.setRandom([] { return 0.0; });
        survey.start();
        survey.answer(9, QStringLiteral("  Muito bom  "));
        settle(down);
        ASSERT_TRUE(survey.stored()->pending);
        // The blanks around the comment are removed before it is stored. The month counts as done
        // although delivery failed, so the learner is not asked again while the answer waits.
        EXPECT_EQ(survey.stored()->pending->comment, "Muito bom");
        EXPECT_TRUE(survey.stored()->done);
    }
    // The next start, in June, sends it first; June's own question is still to come.
    services::Survey later(*client_, *installation_, learner_->settings(), *storage_);
    later.setToday([] { return QDate(2026, 6, 2); });
    later.setRandom([] { return 0.5; });
    // Connected before start(), which is what triggers the sending of the pending answer.
    QSignalSpy sent(&later, &services::Survey::pendingSent);
    later.start();
    ASSERT_TRUE(sent.wait(5000));
    const auto state = later.stored();
    EXPECT_FALSE(state->pending);
    // May's record has given way to June's: nothing pending, a day drawn and the question open.
    // With the random source fixed at 0.5 on 2 June, that day is the 16th.
    EXPECT_EQ(state->month, "2026-06");
    EXPECT_FALSE(state->done);
    EXPECT_EQ(state->day, 16);
    const json latest = stats()["nps"]["latest"];
    ASSERT_EQ(latest.size(), 1u);
    EXPECT_EQ(latest[0]["score"], 9);
    EXPECT_EQ(latest[0]["comment"], "Muito bom");
    EXPECT_EQ(latest[0]["callsign"], "PY2ABC");
}

// Every key and value of the storage, to show what a run wrote.
QMap<QString, QByteArray> contents(state::KeyValueStorage &storage) {
    // A QMap is sorted by key, so two snapshots are equal whenever the contents are, whatever
    // order keys() returns.
    QMap<QString, QByteArray> all;
    const QStringList keys = storage.keys().value();
    for (const QString &key : keys)
        all.insert(key, storage.get(key).value());
    return all;
}

TEST_F(ClientTest, StartingWithTheServiceAwayWritesNothing) {
    onboard(QStringLiteral("PY2ABC"));
    // The survey has drawn this month's day already, as after any earlier start.
    const services::SurveyState drawn{QDate::currentDate().toString(QStringLiteral("yyyy-MM")), 28,
                                      false, std::nullopt};
    storage_->set(QString(services::surveyKey), drawn.toJson());
    const auto before = contents(*storage_);

    // Session data goes to a separate store in memory and so stays out of the comparison.
    state::MemoryStorage sessionArea;
    services::OnlineServices online(
        {learner_->settings(), learner_->progress(), *exam_, *storage_, sessionArea},
        QStringLiteral("http://127.0.0.1:9/api"), true);
    track(online.client());
    online.start();
    settle(online.client());
    // Proves that the client did try; otherwise unchanged storage would say nothing about a failed
    // report.
    EXPECT_GE(count(QStringLiteral("/ping")), 1) << "a report was tried";
    EXPECT_EQ(contents(*storage_), before);
    online.stop();
}

TEST_F(ClientTest, TheFirstAnsweredReportStoresTheIdentifierForLaterRuns) {
    onboard(QStringLiteral("PY2ABC"));
    state::MemoryStorage sessionArea;
    // Both runs get the same records, so the second finds what the first stored.
    const services::OnlineServices::Records records{learner_->settings(), learner_->progress(),
                                                    *exam_, *storage_, sessionArea};
    QString first;
    {
        services::OnlineServices online(records, QString::fromStdString(service_.baseUrl()), true);
        track(online.client());
        online.start();
        settle(online.client());
        // Read while the services still exist, then compared with the storage once they are gone.
        first = online.installation().value();
        online.stop();
    }
    ASSERT_EQ(storage_->get(QString(state::installIdKey)), first.toUtf8());
    {
        services::OnlineServices online(records, QString::fromStdString(service_.baseUrl()), true);
        track(online.client());
        online.start();
        settle(online.client());
        // The second run takes over the stored identifier instead of making a new one; otherwise
        // the service would count two installations at the end.
        EXPECT_EQ(online.installation().value(), first);
        online.stop();
    }
    EXPECT_EQ(stats()["totals"]["installs"], 1) << "both runs counted as one installation";
}

TEST_F(ClientTest, TheMonthsDayIsDrawnOnceAndOutlivesARestart) {
    services::ServiceClient down(QStringLiteral("http://127.0.0.1:9/api"));
    const QDate today(2026, 5, 10);
    int day = 0;
    // The two values are the low and the high end of the random range. A second draw would land on
    // another day, so an equal day shows that the stored one was used. The welcome flow is not
    // finished here, and the day is drawn all the same.
    for (const double r : {0.0, 0.99}) {
        services::Survey survey(down, *installation_, learner_->settings(), *storage_);
        survey.setToday([&] { return today; });
        survey.setRandom([r] { return r; });
        survey.start();
        survey.stop();
        ASSERT_TRUE(survey.stored());
        // Zero means that no day has been remembered yet; the first pass fills it in and the
        // second compares against it.
        if (day == 0)
            day = survey.stored()->day;
        EXPECT_EQ(survey.stored()->day, day) << "drawn again at the second start";
    }
    EXPECT_EQ(day, 13);
}

TEST_F(ClientTest, AdminStatisticsNeedTheRightKey) {
    // Empty until the callback runs, which lets the loops below wait for it. settle() is no help
    // here because this client is not tracked.
    std::optional<services::AdminStatsResult> result;
    services::fetchAdminStats(*client_, QStringLiteral("errada"),
                              [&](const auto &r) { result = r; });
    for (int i = 0; i < 200 && !result; ++i)
        QTest::qWait(10);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->outcome, services::AdminStatsResult::Outcome::Unauthorized);

    // Emptied before each request, or the loop would end at once on the previous answer.
    result.reset();
    services::fetchAdminStats(*client_, QString::fromUtf8(ServiceProcess::adminKey()),
                              [&](const auto &r) { result = r; });
    for (int i = 0; i < 200 && !result; ++i)
        QTest::qWait(10);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->outcome, services::AdminStatsResult::Outcome::Ok);
    EXPECT_TRUE(result->stats.value(u"totals").isObject());

    // An unreachable service must be told apart from a refused key, so the outcome is Error and
    // not Unauthorized.
    services::ServiceClient down(QStringLiteral("http://127.0.0.1:9/api"));
    result.reset();
    services::fetchAdminStats(down, QStringLiteral("x"), [&](const auto &r) { result = r; });
    for (int i = 0; i < 200 && !result; ++i)
        QTest::qWait(10);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->outcome, services::AdminStatsResult::Outcome::Error);
}

} // namespace
