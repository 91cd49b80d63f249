// The dashboard's view model against the real service: the lock screen's answers, the key kept
// only in the per-run area, and a revoked key sending it back to the lock screen.

#include "service_harness.h"
#include "services/online_services.h"
#include "state/exam_record.h"
#include "state/learner_state.h"
#include "ui/screens/admin/admin_model.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace tonikey;
using harness = tonikey::testing::ServiceProcess;

namespace {

// The application's client side over in-memory storage, with only the service at `url` being real.
// The two storage areas are separate so that a test can tell which one a value was written to.
struct Rig {
    explicit Rig(const QString &url)
        : learner(storage), exam(state::makeExamStore(storage)),
          online({learner.settings(), learner.progress(), *exam, storage, sessionArea}, url, true) {
    }
    // Members are constructed in this order, so the storage areas must stay ahead of the objects
    // built from them.
    state::MemoryStorage storage;
    state::MemoryStorage sessionArea;
    state::LearnerState learner;
    std::unique_ptr<state::ExamStore> exam;
    services::OnlineServices online;
};

// Gives up silently after 500 × 10 ms, about 5 seconds; the caller's next expectation then reports
// the failure. qWait runs the event loop, which the replies need in order to arrive.
void waitIdle(ui::AdminModel &m) {
    for (int i = 0; i < 500 && (m.busy() || m.state() == ui::AdminModel::State::Loading); ++i)
        QTest::qWait(10);
}

TEST(AdminModel, LockScreenAnswersAndTheKeyLivesOnlyInTheRunArea) {
    harness service("sqlite");
    Rig rig(QString::fromStdString(service.baseUrl()));
    ui::AdminModel model(rig.online);
    EXPECT_EQ(model.state(), ui::AdminModel::State::Locked);

    model.login(QStringLiteral("errada"));
    // The answer can only come through the event loop, so the model is still busy when login()
    // returns.
    EXPECT_TRUE(model.busy());
    waitIdle(model);
    EXPECT_EQ(model.loginError(), QStringLiteral("Senha incorreta."));
    EXPECT_EQ(model.state(), ui::AdminModel::State::Locked);
    EXPECT_FALSE(rig.sessionArea.get(QStringLiteral("cw.admin.key")));

    // Registers one installation with a callsign before the dashboard loads, which accounts for
    // the single install, callsign and row expected below.
    ASSERT_EQ(service
                  .post("/ping", R"({"installId":"00000000-0000-4000-8000-000000000001",
                           "callsign":"PY2ABC","version":"0.7.1","os":"linux"})")
                  .status,
              200);
    model.login(QString::fromUtf8(harness::adminKey()));
    // Polls for Ready itself, because waitIdle would also return on a login that ended in Locked.
    for (int i = 0; i < 500 && model.state() != ui::AdminModel::State::Ready; ++i)
        QTest::qWait(10);
    ASSERT_EQ(model.state(), ui::AdminModel::State::Ready);
    EXPECT_EQ(model.installsText(), "1");
    EXPECT_EQ(model.onlineDetail(), "1 indicativo");
    EXPECT_EQ(model.people()->rowCount(), 1);
    EXPECT_TRUE(model.lead().startsWith(QStringLiteral(" Ao vivo · atualizado ")));
    EXPECT_EQ(rig.sessionArea.get(QStringLiteral("cw.admin.key")), QByteArray(harness::adminKey()));
    EXPECT_FALSE(rig.storage.get(QStringLiteral("cw.admin.key"))) << "never persistent";

    // A dashboard opened again with the stored key loads at once.
    ui::AdminModel again(rig.online);
    // No login() here: the constructor finds the key in the shared run area and starts loading by
    // itself.
    EXPECT_EQ(again.state(), ui::AdminModel::State::Loading);
    waitIdle(again);
    EXPECT_EQ(again.state(), ui::AdminModel::State::Ready);

    // The service goes away: the old figures stay, with the error in the lead.
    service.stop();
    again.refresh();
    // The old figures stay on show while the request fails, so the lead text is what tells that
    // the failure has arrived.
    for (int i = 0; i < 500 && !again.lead().contains(QStringLiteral("Tentando")); ++i)
        QTest::qWait(10);
    EXPECT_TRUE(again.lead().endsWith(
        QStringLiteral(" · Sem conexão com o servidor de estatísticas. Tentando de novo…")));
    EXPECT_EQ(again.installsText(), "1");

    again.logout();
    EXPECT_EQ(again.state(), ui::AdminModel::State::Locked);
    EXPECT_FALSE(rig.sessionArea.get(QStringLiteral("cw.admin.key")));
}

TEST(AdminModel, UnreachableServiceAtLoginAndARevokedKey) {
    // Relies on nothing listening on local port 9, so the login fails to connect and must not be
    // reported as a wrong password.
    Rig down(QStringLiteral("http://127.0.0.1:9/api"));
    ui::AdminModel model(down.online);
    model.login(QStringLiteral("qualquer"));
    waitIdle(model);
    EXPECT_EQ(model.loginError(), QStringLiteral("Sem conexão com o servidor de estatísticas."));

    // A key the service no longer accepts returns to the lock screen without a message.
    harness service("sqlite");
    Rig rig(QString::fromStdString(service.baseUrl()));
    // Has to be stored before the model is built, since the constructor is what picks it up.
    rig.sessionArea.set(QStringLiteral("cw.admin.key"), "revogada");
    ui::AdminModel revoked(rig.online);
    for (int i = 0; i < 500 && revoked.state() != ui::AdminModel::State::Locked; ++i)
        QTest::qWait(10);
    EXPECT_EQ(revoked.state(), ui::AdminModel::State::Locked);
    // The empty message sets this case apart from a mistyped key, which shows an error on the same
    // lock screen.
    EXPECT_TRUE(revoked.loginError().isEmpty());
    EXPECT_FALSE(rig.sessionArea.get(QStringLiteral("cw.admin.key")));
}

TEST(AdminChart, BarsAndGuidesFollowTheLargestValue) {
    ui::AdminChart chart(QStringLiteral("ativos"));
    QList<ui::AdminChart::Day> days;
    // Thirty zero days from 2026-05-01 to 2026-05-30; arg() pads the day to two digits, so i = 4
    // gives "05".
    for (int i = 0; i < 30; ++i)
        days.append({QStringLiteral("2026-05-%1").arg(i + 1, 2, 10, QLatin1Char('0')), 0});
    chart.setDays(days);
    // With all days at zero the maximum is still 1, which leaves the scale a nonzero top while the
    // bars have height 0.
    EXPECT_EQ(chart.maxValue(), 1);
    EXPECT_EQ(chart.guides(), (QList<int>{0, 1}));
    EXPECT_EQ(chart.data(chart.index(5), ui::AdminChart::HeightRole).toDouble(), 0.0);

    days[3].value = 3;
    chart.setDays(days);
    // A small maximum gets a guide at every whole number.
    EXPECT_EQ(chart.guides(), (QList<int>{0, 1, 2, 3}));
    days[3].value = 9;
    days[4].value = 1;
    chart.setDays(days);
    // A maximum of 9 gets only the ends and a middle guide, half of 9 being 4.5 and shown as 5.
    EXPECT_EQ(chart.guides(), (QList<int>{0, 5, 9}));
    // The largest value fills the full 144, so a value of 1 out of 9 stands 144 / 9 = 16 high.
    EXPECT_DOUBLE_EQ(chart.data(chart.index(3), ui::AdminChart::HeightRole).toDouble(), 144.0);
    EXPECT_DOUBLE_EQ(chart.data(chart.index(4), ui::AdminChart::HeightRole).toDouble(), 16.0);
    EXPECT_DOUBLE_EQ(chart.data(chart.index(0), ui::AdminChart::WidthRole).toDouble(), 16.0);
    // Index 10 is 11 May and carries a label, while its neighbour is left blank.
    EXPECT_EQ(chart.data(chart.index(10), ui::AdminChart::DayRole).toString(), "11 mai");
    EXPECT_EQ(chart.data(chart.index(11), ui::AdminChart::DayRole).toString(), "");
    // 9 on one day and 1 on the next make the total of 10.
    EXPECT_EQ(chart.totalText(), "10 em 30 dias");
}

} // namespace
