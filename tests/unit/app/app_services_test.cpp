/*
 * Tests how AppServices ties stored settings to the keyer's configuration messages, and what a
 * reset or an unusable folder does to the stored state. The audio client is not started, so posted
 * messages stay in its backlog and can be counted there. Storage lives in a temporary folder made
 * for each test; opening a second AppServices on the same file plays the part of a restart.
 */
#include "app/app_services.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tonikey;
using Type = audio::InMessage::Type;

namespace {

// Reading does not empty the backlog, so the result grows over a test and the last entry is the
// newest configuration.
std::vector<audio::KeyerConfig> configsPosted(audio::AudioClient &client) {
    std::vector<audio::KeyerConfig> configs;
    for (const auto &m : client.backlog())
        if (m.type == Type::Config)
            configs.push_back(m.config);
    return configs;
}

class Services : public ::testing::Test {
protected:
    void SetUp() override {
        int argc = 0;
        // Qt allows one application object per process, so one is made only if the test runner has
        // none.
        if (!QCoreApplication::instance())
            app_ = std::make_unique<QCoreApplication>(argc, nullptr);
        ASSERT_TRUE(dir_.isValid());
    }
    std::unique_ptr<QCoreApplication> app_;
    QTemporaryDir dir_;
};

TEST_F(Services, SendsTheKeyerConfigAtStartAndOnlyWhenOneOfItsSettingsChanges) {
    audio::AudioClient client; // not started: what is posted waits in the backlog, in order
    app::AppServices services(app::AppServices::Options{dir_.filePath("storage.sqlite3"), &client});

    auto configs = configsPosted(client);
    ASSERT_EQ(configs.size(), 1u);
    EXPECT_EQ(configs[0].wpm, 15);
    EXPECT_EQ(configs[0].mode, 'B');
    EXPECT_EQ(configs[0].toneHz, 600);

    auto &settings = services.learner().settings();
    // The name is not part of the keyer configuration, so the count must stay at 1.
    state::updateSettings(settings, [](state::Settings &s) { s.name = "Ana"; });
    EXPECT_EQ(configsPosted(client).size(), 1u);

    const std::pair<const char *, std::function<void(state::Settings &)>> changes[] = {
        {"keyerWpm", [](state::Settings &s) { s.keyerWpm = 25; }},
        {"mode", [](state::Settings &s) { s.mode = "A"; }},
        {"charGapUnits", [](state::Settings &s) { s.charGapUnits = 2.5; }},
        {"wordGapUnits", [](state::Settings &s) { s.wordGapUnits = 7; }},
        {"toneHz", [](state::Settings &s) { s.toneHz = 700; }},
        {"volume", [](state::Settings &s) { s.volume = 0.25; }},
    };
    // Starts at the message sent on construction. Each of the six changes must add exactly one,
    // which ends at seven.
    std::size_t expected = 1;
    for (const auto &[name, change] : changes) {
        state::updateSettings(settings, change);
        EXPECT_EQ(configsPosted(client).size(), ++expected) << name;
    }
    // The newest message carries all six changes together, so each one is a full configuration and
    // not just the altered field.
    const audio::KeyerConfig last = configsPosted(client).back();
    EXPECT_EQ(last.wpm, 25);
    EXPECT_EQ(last.mode, 'A');
    EXPECT_EQ(last.charGapUnits, 2.5);
    EXPECT_EQ(last.wordGapUnits, 7);
    EXPECT_EQ(last.toneHz, 700);
    EXPECT_EQ(last.volume, 0.25);
}

TEST(KeyerConfigOf, EachStoredModeReachesTheEngine) {
    for (const auto &[stored, engine] : {std::pair{"A", 'A'}, {"B", 'B'}, {"S", 'S'}}) {
        state::Settings s;
        s.mode = QString::fromLatin1(stored);
        EXPECT_EQ(app::keyerConfigOf(s).mode, engine) << stored;
    }
}

TEST_F(Services, AFullResetRebuildsTheSessionWithDefaultsAndKeepsTheInstallation) {
    // Declared outside the block because both AppServices objects use it. The block itself
    // destroys the first one before the second opens the same file.
    audio::AudioClient client;
    {
        app::AppServices services(
            app::AppServices::Options{dir_.filePath("storage.sqlite3"), &client});
        ASSERT_TRUE(services.storageError().isEmpty());
        state::updateSettings(services.learner().settings(), [](state::Settings &s) {
            s.keyerWpm = 30;
            s.onboarded = true;
        });
        // Two raw keys with different fates: the installation id must survive the reset, while the
        // saved route must be gone.
        services.storage().set("cw.install.id", "\"abc\"");
        services.storage().set("cw.route", "{\"screen\":\"livre\"}");

        int resets = 0;
        QObject::connect(&services, &app::AppServices::sessionReset, [&] { ++resets; });
        ASSERT_TRUE(services.learner().resetEverything());
        // The count is already 1 when resetEverything() returns, so the signal is sent within the
        // call and needs no event loop.
        EXPECT_EQ(resets, 1);
        EXPECT_FALSE(services.learner().settings().value().onboarded);
        // The reset also posts a configuration, taking the engine from 30 back to the default of
        // 15.
        EXPECT_EQ(configsPosted(client).back().wpm, 15);
    }
    // What a restart sees.
    app::AppServices again(app::AppServices::Options{dir_.filePath("storage.sqlite3"), &client});
    EXPECT_EQ(again.storage().get("cw.install.id").value_or(""), "\"abc\"");
    EXPECT_FALSE(again.storage().get("cw.route").has_value());
    EXPECT_FALSE(again.learner().settings().value().onboarded);
}

TEST_F(Services, AnUnusableDataFolderRunsOnMemoryAndSaysWhy) {
    audio::AudioClient client;
    // A plain file stands where the path needs a folder, so the database cannot be created there
    // whatever rights the user has.
    QFile blocker(dir_.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    app::AppServices services(
        app::AppServices::Options{dir_.filePath("file/storage.sqlite3"), &client});
    EXPECT_FALSE(services.storageError().isEmpty());
    EXPECT_FALSE(services.storage().isPersistent());
    // Settings must still work in memory after the storage has failed to open.
    state::updateSettings(services.learner().settings(), [](state::Settings &s) { s.name = "B"; });
    EXPECT_EQ(services.learner().settings().value().name, "B");
}

} // namespace
