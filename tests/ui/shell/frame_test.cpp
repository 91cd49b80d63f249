#include "state/key_value_storage.h"
#include "state/learner_state.h"
#include "ui/shell/app_session.h"
#include "ui/shell/frame_model.h"
#include "ui/shell/paddle_status_model.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <tonikey/buildconfig.h>

namespace tonikey::ui {
namespace {

using curriculum::Stage;

// A learner on real records in memory storage, with storage contents set before the session loads.
struct Learner {
    explicit Learner(std::initializer_list<std::pair<const char *, const char *>> stored = {}) {
        for (const auto &[key, value] : stored)
            storage.set(QString::fromLatin1(key), value);
        learner = std::make_unique<state::LearnerState>(storage);
        session = std::make_unique<AppSession>(*learner, &paddles, nullptr);
    }
    void settings(const std::function<void(state::Settings &)> &change) {
        state::updateSettings(learner->settings(), change);
    }
    // Every item of each stage at its goal in both directions.
    void complete(const QList<Stage> &stages) {
        state::Progress progress = learner->progress().value();
        for (const Stage &stage : stages)
            for (const curriculum::Item &item : curriculum::stageItems(stage))
                progress.items[stage.id][item.text] = {stage.goal.rx, stage.goal.tx, 0, 0, {}};
        learner->progress().set(progress);
    }

    state::MemoryStorage storage;
    std::unique_ptr<state::LearnerState> learner;
    keying::Paddles paddles{[](char, bool) {}};
    std::unique_ptr<AppSession> session;
};

// Also checks that the rows the sidebar binds are the entries the frame decided on.
const NavEntry *entryFor(const FrameModel &frame, const QString &label) {
    const ValueListModel &rows = *frame.entries();
    EXPECT_EQ(rows.count(), frame.navEntries().size());
    for (int i = 0; i < rows.count() && i < frame.navEntries().size(); ++i)
        EXPECT_EQ(rows.row<NavEntry>(i), frame.navEntries()[i]) << "row " << i;
    for (const NavEntry &entry : frame.navEntries())
        if (entry.label == label)
            return &entry;
    return nullptr;
}

TEST(RouteTest, StoredRouteIsAcceptedOnlyAsAnObjectWithATextScreen) {
    struct Case {
        const char *stored; // null: nothing stored
        const char *screen;
        const char *stageId;
    };
    const Case cases[] = {
        {nullptr, "trilha", ""},
        {"not json", "trilha", ""},
        {"[1,2]", "trilha", ""},
        {R"({"stageId":"numeros"})", "trilha", ""},
        {R"({"screen":7})", "trilha", ""},
        {R"({"screen":"koch","stageId":5})", "koch", ""},
        {R"({"screen":"etapa","stageId":"numeros"})", "etapa", "numeros"},
        {R"({"screen":"no-such-screen"})", "no-such-screen", ""},
    };
    for (const Case &c : cases) {
        state::MemoryStorage storage;
        if (c.stored)
            storage.set(QString(state::routeKey), c.stored);
        const auto store = state::makeRouteStore(storage);
        EXPECT_EQ(store->value().screen, QLatin1StringView(c.screen))
            << (c.stored ? c.stored : "-");
        EXPECT_EQ(store->value().stageId, QLatin1StringView(c.stageId))
            << (c.stored ? c.stored : "-");
    }
}

TEST(RouteTest, NavigateReplacesTheRouteWholeStoresItAndScrollsToTheTop) {
    Learner learner({{"cw.route", R"({"screen":"etapa","stageId":"numeros","extra":1})"}});
    QSignalSpy route(learner.session.get(), &AppSession::routeChanged);
    QSignalSpy scroll(learner.session.get(), &AppSession::scrollToTop);
    learner.session->navigate(QStringLiteral("koch"), QStringLiteral("numeros"));
    EXPECT_EQ(*learner.storage.get(QStringLiteral("cw.route")), R"({"screen":"koch"})");
    learner.session->navigate(QStringLiteral("etapa"), QStringLiteral("alfabeto"));
    EXPECT_EQ(*learner.storage.get(QStringLiteral("cw.route")),
              R"({"screen":"etapa","stageId":"alfabeto"})");
    EXPECT_EQ(route.count(), 2);
    EXPECT_EQ(scroll.count(), 2);
}

TEST(ScreenChoiceTest, EveryRouteTheFrameCannotShowFallsBackToTheTrailOverview) {
    const QList<Stage> withCall = curriculum::buildTrail(u"PU2ABC", u"Ana");
    const QList<Stage> noCall = curriculum::buildTrail(u"", u"Ana");
    struct Case {
        const char *screen;
        const char *stageId;
        const QList<Stage> &trail;
        bool admin;
    };
    // Unknown screens, the administrator's screen for anyone else and unknown stages show the
    // trail overview.
    const Case cases[] = {
        {"trilha", "", withCall, false},          {"sem-tela", "", withCall, false},
        {"admin", "", withCall, false},           {"etapa", "indicativo", noCall, false},
        {"etapa", "nao-existe", withCall, false},
    };
    for (const Case &c : cases) {
        const ScreenChoice choice = chooseScreen(
            {QString::fromLatin1(c.screen), QString::fromLatin1(c.stageId)}, c.trail, c.admin);
        EXPECT_EQ(choice.screen, QStringLiteral("trilha")) << c.screen << " " << c.stageId;
        EXPECT_EQ(choice.component.toString(),
                  QStringLiteral("qrc:/qt/qml/Tonikey/screens/trilha/TrilhaScreen.qml"));
    }
}

TEST(SidebarTest, StagesLockUntilTheEarlierOnesAreDoneOrUnlockAllIsOn) {
    Learner learner;
    learner.settings([](state::Settings &s) { s.onboarded = true; });
    FrameModel frame(*learner.session);
    const QList<Stage> &trail = frame.trail();
    ASSERT_GE(trail.size(), 5);

    const NavEntry *first = entryFor(frame, trail[0].title);
    const NavEntry *second = entryFor(frame, trail[1].title);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->number, QStringLiteral("1"));
    EXPECT_FALSE(first->locked);
    EXPECT_TRUE(first->ring.has_value());
    EXPECT_TRUE(second->locked && second->inert);
    EXPECT_EQ(second->icon, QStringLiteral("lock"));
    EXPECT_FALSE(second->ring.has_value());

    // A click on a locked entry goes nowhere; on an open one it opens the stage.
    const auto indexOf = [&](const NavEntry *entry) {
        return int(entry - frame.navEntries().data());
    };
    frame.activate(indexOf(second));
    EXPECT_EQ(learner.session->route().screen, QStringLiteral("trilha"));
    frame.activate(indexOf(entryFor(frame, trail[0].title)));
    EXPECT_EQ(learner.session->route(), (state::Route{QStringLiteral("etapa"), trail[0].id}));

    learner.complete({trail[0]});
    first = entryFor(frame, trail[0].title);
    second = entryFor(frame, trail[1].title);
    EXPECT_EQ(first->icon, QStringLiteral("check"));
    EXPECT_FALSE(first->ring.has_value());
    EXPECT_FALSE(second->locked);
    EXPECT_EQ(second->number, QStringLiteral("2"));
    EXPECT_TRUE(entryFor(frame, trail[2].title)->locked);

    learner.settings([](state::Settings &s) { s.unlockAll = true; });
    for (const Stage &stage : trail)
        EXPECT_FALSE(entryFor(frame, stage.title)->locked) << stage.id.toStdString();
}

TEST(SidebarTest, ExamEntryIsDimmedWhileLockedButAlwaysOpensTheExamOrItsCertificate) {
    Learner learner;
    FrameModel frame(*learner.session);
    const NavEntry *exam = entryFor(frame, QStringLiteral("Prova final"));
    ASSERT_TRUE(exam);
    EXPECT_TRUE(exam->locked);
    EXPECT_FALSE(exam->inert);
    EXPECT_EQ(exam->icon, QStringLiteral("lock"));
    frame.activate(int(exam - frame.navEntries().data()));
    EXPECT_EQ(learner.session->route().screen, QStringLiteral("prova"));

    learner.settings([](state::Settings &s) { s.examOpen = true; });
    exam = entryFor(frame, QStringLiteral("Prova final"));
    EXPECT_FALSE(exam->locked);
    EXPECT_EQ(exam->icon, QStringLiteral("rosette"));

    state::issueCertificate(learner.session->examStore(),
                            {QStringLiteral("TKY-1"), {}, {}, {}, 0.9, 0.9, {}, {}});
    exam = entryFor(frame, QStringLiteral("Prova e certificado"));
    ASSERT_TRUE(exam);
    EXPECT_EQ(exam->badge, QStringLiteral("✓"));
    EXPECT_EQ(exam->screen, QStringLiteral("certificado"));
}

TEST(SidebarTest, ToolsGroupFollowsTheScreenUntilTheLearnerUsesTheToggle) {
    Learner learner({{"cw.route", R"({"screen":"ajustes"})"}});
    FrameModel frame(*learner.session);
    EXPECT_TRUE(frame.toolsOpen());
    EXPECT_TRUE(entryFor(frame, QStringLiteral("Ajustes")));
    learner.session->navigate(QStringLiteral("trilha"));
    EXPECT_FALSE(frame.toolsOpen());
    EXPECT_FALSE(entryFor(frame, QStringLiteral("Ajustes")));

    frame.toggleTools(); // opened by hand, then closed by hand
    frame.toggleTools();
    learner.session->navigate(QStringLiteral("progresso"));
    EXPECT_FALSE(frame.toolsOpen());

    // A rebuilt session starts over.
    learner.session->reload();
    EXPECT_TRUE(frame.toolsOpen());
}

TEST(SidebarTest, AdminEntryAndRouteNeedTheAdministratorCallsign) {
    const QString admin = QString::fromUtf8(build::adminCallsign);
    ASSERT_FALSE(admin.isEmpty());
    Learner learner({{"cw.route", R"({"screen":"admin"})"}});
    learner.settings([](state::Settings &s) { s.myCall = QStringLiteral("PU2ABC"); });
    FrameModel frame(*learner.session);
    EXPECT_TRUE(frame.toolsOpen());
    EXPECT_FALSE(frame.adminVisible());
    EXPECT_FALSE(entryFor(frame, QStringLiteral("Admin")));
    EXPECT_EQ(frame.screen(), QStringLiteral("trilha"));

    learner.settings([&](state::Settings &s) { s.myCall = admin.toLower(); });
    EXPECT_TRUE(frame.adminVisible());
    EXPECT_TRUE(entryFor(frame, QStringLiteral("Admin")));
}

TEST(FrameTest, BrandLineAndPaddleLamps) {
    struct Case {
        const char *call, *name, *brand;
    };
    for (const Case &c : {Case{"PU2ABC", "Ana", "PU2ABC"}, Case{"", "  Ana Maria ", "Ana"},
                          Case{"", " ", "Sem indicativo"}}) {
        state::Settings settings;
        settings.myCall = QString::fromUtf8(c.call);
        settings.name = QString::fromUtf8(c.name);
        EXPECT_EQ(brandCaption(settings), QString::fromUtf8(c.brand));
    }

    Learner learner;
    PaddleStatusModel lamps(*learner.session);
    EXPECT_EQ(lamps.dotCaption(), QStringLiteral("· A"));
    EXPECT_EQ(lamps.dashTooltip(), QStringLiteral("Traço — tecla C"));
    EXPECT_EQ(lamps.toneCaption(), QStringLiteral("15 wpm"));
    learner.settings([](state::Settings &s) {
        s.swapPaddles = true;
        s.dashKey = QString();
    });
    // Swapped: the dash key makes dots; an empty binding reads "—".
    EXPECT_EQ(lamps.dotCaption(), QStringLiteral("· —"));
    EXPECT_EQ(lamps.dashCaption(), QStringLiteral("− A"));

    QSignalSpy lit(&lamps, &PaddleStatusModel::lampsChanged);
    learner.paddles.setPaddleState('.', true);
    EXPECT_TRUE(lamps.dot());
    EXPECT_FALSE(lamps.dash());
    EXPECT_EQ(lit.count(), 1);
}

TEST(FrameTest, OnboardingGateFollowsTheSetting) {
    Learner learner;
    FrameModel frame(*learner.session);
    QSignalSpy onboarded(&frame, &FrameModel::onboardedChanged);
    QSignalSpy screen(&frame, &FrameModel::screenChanged);
    QSignalSpy caption(&frame, &FrameModel::brandCaptionChanged);
    EXPECT_FALSE(frame.onboarded());
    learner.settings([](state::Settings &s) { s.onboarded = true; });
    EXPECT_TRUE(frame.onboarded());
    EXPECT_EQ(onboarded.count(), 1);
    // A record change that leaves a property as it was does not announce it.
    learner.settings([](state::Settings &s) { s.keyerWpm = 21; });
    EXPECT_EQ(onboarded.count(), 1);
    EXPECT_EQ(screen.count(), 0);
    EXPECT_EQ(caption.count(), 0);
}

} // namespace
} // namespace tonikey::ui
