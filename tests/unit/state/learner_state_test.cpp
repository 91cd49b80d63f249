/*
 * Checks the learner's state as a whole: a settings store and a progress store built on one
 * storage, and the reset that clears both. A successful reset removes the stored learner records,
 * puts both stores back on their shared defaults, notifies their subscribers and then calls the
 * reset listeners. A refused one leaves storage, stores and listeners alone. The stores load when
 * LearnerState is built, so building a second one on the same storage shows what was really kept.
 */
#include "state/learner_state.h"
#include "support/state_test_support.h"

#include <gtest/gtest.h>
#include <vector>

namespace tonikey::state {
namespace {

using LearnerStateTest = testing::TempStorageTest;

TEST_F(LearnerStateTest, ResetEverythingKeepsTheInstallationIdAndRemovesEveryOtherLearnerKey) {
    auto storage = openDb();
    MemoryStorage session;
    // This storage is never handed to LearnerState, so its key has to survive although it starts
    // with "cw." like the ones removed.
    session.set(QStringLiteral("cw.admin.key"), "\"secret\"");
    storage->set(QStringLiteral("cw.install.id"), "\"0f8fad5b-d9cb-469f-a165-70867728950e\"");
    storage->set(QStringLiteral("cw.route"), "{\"screen\":\"koch\"}");
    storage->set(QStringLiteral("cw.exam.v1"), "{\"attempts\":[]}");
    storage->set(QStringLiteral("cw.cert.theme"), "\"dark\"");
    storage->set(QStringLiteral("cw.ranking.v1"), "{\"rows\":[]}");
    storage->set(QStringLiteral("cw.nps.v1"), "{}");
    // A key without the "cw." prefix is not the learner's and stays.
    storage->set(QStringLiteral("elsewhere"), "1");

    LearnerState state(*storage);
    // Both stores must differ from their defaults before the reset, or the checks after it would
    // pass without any work done.
    updateSettings(state.settings(), [](Settings &s) {
        s.onboarded = true;
        s.myCall = QStringLiteral("PY2ABC");
    });
    recordChar(state.progress(), QStringLiteral("K"), true, Direction::Rx);

    std::vector<std::string> calls;
    // The callback reads the store at the moment it is called, so the log shows whether the value
    // had already been replaced by then.
    auto s = state.settings().subscribe([&] {
        calls.push_back(state.settings().get()->onboarded ? "settings:onboarded" : "settings:new");
    });
    auto p = state.progress().subscribe([&] {
        calls.push_back(state.progress().get()->chars.isEmpty() ? "progress:empty"
                                                                : "progress:old");
    });
    auto first = state.onResetEverything([&] { calls.push_back("reset 1"); });
    auto second = state.onResetEverything([&] { calls.push_back("reset 2"); });

    ASSERT_TRUE(state.resetEverything());

    EXPECT_EQ(storage->keys(),
              (QStringList{QStringLiteral("cw.install.id"), QStringLiteral("elsewhere")}));
    EXPECT_EQ(storage->get(QStringLiteral("cw.install.id")),
              QByteArray("\"0f8fad5b-d9cb-469f-a165-70867728950e\""));
    EXPECT_EQ(session.get(QStringLiteral("cw.admin.key")), QByteArray("\"secret\""))
        << "the session area is untouched";
    // Both stores are back at their defaults, so the welcome flow shows, and the application
    // heard about it after they were.
    EXPECT_EQ(state.settings().get(), defaultSettings());
    EXPECT_FALSE(state.settings().get()->onboarded);
    EXPECT_EQ(state.progress().get(), defaultProgress());
    // The order is part of the contract: settings, then progress, then the listeners in the order
    // they were added.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"settings:new", "progress:empty", "reset 1", "reset 2"}));

    // A session built again on the same file starts as a new user.
    LearnerState rebuilt(*storage);
    EXPECT_EQ(*rebuilt.settings().get(), Settings());
    EXPECT_EQ(*rebuilt.progress().get(), Progress());
}

TEST_F(LearnerStateTest, ARefusedResetChangesNothingAndTellsNobody) {
    auto storage = openDb();
    LearnerState state(*storage);
    updateSettings(state.settings(), [](Settings &s) { s.onboarded = true; });
    // The key is stored before its writes are refused, so the reset has a record there that it
    // fails to remove.
    storage->set(QStringLiteral("cw.route"), "{}");
    testing::refuseWritesOf(dbPath(), QStringLiteral("cw.route"));
    int resets = 0;
    auto remove = state.onResetEverything([&] { ++resets; });

    EXPECT_FALSE(state.resetEverything());
    EXPECT_EQ(resets, 0);
    EXPECT_TRUE(state.settings().get()->onboarded);
    // Only one key refuses, yet the settings record must survive too: the removal is all or
    // nothing.
    EXPECT_EQ(storage->keys(),
              (QStringList{QStringLiteral("cw.route"), QStringLiteral("cw.settings.v1")}));
}

TEST_F(LearnerStateTest, AStateWithoutStoredDataLoadsTheSharedDefaults) {
    MemoryStorage memory;
    LearnerState state(memory);
    EXPECT_EQ(state.settings().get(), defaultSettings());
    EXPECT_EQ(state.progress().get(), defaultProgress());
    EXPECT_EQ(state.settings().key(), QStringLiteral("cw.settings.v1"));
    EXPECT_EQ(state.progress().key(), QStringLiteral("cw.progress.v1"));
    // Loading defaults writes nothing; a record first appears in storage with the first change.
    EXPECT_EQ(memory.keys(), QStringList{});
}

} // namespace
} // namespace tonikey::state
