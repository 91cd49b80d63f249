#include "state/settings.h"
#include "support/state_test_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace tonikey::state {
namespace {

using testing::rawValue;

const QString key = QStringLiteral("cw.settings.v1");

// The whole defaults record as stored, fields in their defined order.
const QByteArray defaultsText =
    R"({"keyerWpm":15,"listenWpm":18,"effectiveWpm":10,"toneHz":600,"volume":0.5,"mode":"B",)"
    R"("swapPaddles":false,"dotKey":"KeyA","dashKey":"KeyC","charGapUnits":2,"wordGapUnits":5,)"
    R"("kochLesson":1,"groupSize":5,"groupCount":15,"myCall":"","name":"","onboarded":false,)"
    R"("unlockAll":false,"examOpen":false,"autoAdvance":true,"shareUsage":true,"shareRanking":true})";

class SettingsTest : public testing::TempStorageTest {
protected:
    void SetUp() override {
        TempStorageTest::SetUp();
        storage_ = openDb();
        ASSERT_TRUE(storage_);
    }

    // A store loading `text` as the stored record.
    std::unique_ptr<SettingsStore> storeWith(const QByteArray &text) {
        EXPECT_TRUE(storage_->set(key, text));
        return makeSettingsStore(*storage_);
    }

    std::unique_ptr<SqliteStorage> storage_;
};

TEST_F(SettingsTest, DefaultsAreTheDocumentedOnes) {
    const Settings &d = *defaultSettings();
    EXPECT_EQ(d.keyerWpm, 15);
    EXPECT_EQ(d.listenWpm, 18);
    EXPECT_EQ(d.effectiveWpm, 10);
    EXPECT_EQ(d.toneHz, 600);
    EXPECT_EQ(d.volume, 0.5);
    EXPECT_EQ(d.mode, QStringLiteral("B"));
    EXPECT_FALSE(d.swapPaddles);
    EXPECT_EQ(d.dotKey, QStringLiteral("KeyA"));
    EXPECT_EQ(d.dashKey, QStringLiteral("KeyC"));
    EXPECT_EQ(d.charGapUnits, 2);
    EXPECT_EQ(d.wordGapUnits, 5);
    EXPECT_EQ(d.kochLesson, 1);
    EXPECT_EQ(d.groupSize, 5);
    EXPECT_EQ(d.groupCount, 15);
    EXPECT_TRUE(d.myCall.isEmpty());
    EXPECT_TRUE(d.name.isEmpty());
    EXPECT_FALSE(d.onboarded);
    EXPECT_FALSE(d.unlockAll);
    EXPECT_FALSE(d.examOpen);
    EXPECT_TRUE(d.autoAdvance);
    EXPECT_TRUE(d.shareUsage);
    EXPECT_TRUE(d.shareRanking);
    EXPECT_EQ(d.toJson(), defaultsText);
}

TEST_F(SettingsTest, NothingStoredGivesTheDefaultsAndOneUpdateStoresTheWholeRecord) {
    auto store = makeSettingsStore(*storage_);
    EXPECT_EQ(store->get(), defaultSettings());
    EXPECT_FALSE(rawValue(dbPath(), key));

    updateSettings(*store, [](Settings &s) { s.kochLesson = 3; });
    QByteArray expected = defaultsText;
    expected.replace("\"kochLesson\":1", "\"kochLesson\":3");
    EXPECT_EQ(rawValue(dbPath(), key), expected);
    EXPECT_EQ(store->get()->kochLesson, 3);
    EXPECT_EQ(*defaultSettings(), Settings()) << "the defaults record is never modified";
}

TEST_F(SettingsTest, UpdateSettingsChangesOnlyTheNamedFields) {
    auto store = makeSettingsStore(*storage_);
    updateSettings(*store, [](Settings &s) {
        s.myCall = QStringLiteral("PY2ABC");
        s.name = QStringLiteral("Ana");
    });
    updateSettings(*store, [](Settings &s) { s.onboarded = true; });
    Settings expected;
    expected.myCall = QStringLiteral("PY2ABC");
    expected.name = QStringLiteral("Ana");
    expected.onboarded = true;
    EXPECT_EQ(*store->get(), expected);
}

TEST_F(SettingsTest, ALayoutWithoutAFieldLoadsThatFieldAtItsDefault) {
    auto store = storeWith(R"({"keyerWpm":25,"myCall":"PU2XYZ","shareUsage":false})");
    Settings expected;
    expected.keyerWpm = 25;
    expected.myCall = QStringLiteral("PU2XYZ");
    expected.shareUsage = false;
    EXPECT_EQ(*store->get(), expected);
    EXPECT_TRUE(store->get()->shareRanking);
}

TEST_F(SettingsTest, AFieldOfTheWrongTypeTakesItsDefault) {
    struct Case {
        const char *stored;
        const char *field;
    };
    // Every kind of field, each given a value of some other kind.
    const Case cases[] = {
        {R"({"keyerWpm":"20"})", "keyerWpm"},      {R"({"volume":true})", "volume"},
        {R"({"toneHz":null})", "toneHz"},          {R"({"mode":1})", "mode"},
        {R"({"dotKey":["KeyA"]})", "dotKey"},      {R"({"swapPaddles":"true"})", "swapPaddles"},
        {R"({"shareRanking":0})", "shareRanking"}, {R"({"kochLesson":2.5})", "kochLesson"},
        {R"({"groupSize":"5"})", "groupSize"},     {R"({"groupCount":1e12})", "groupCount"},
        {R"({"name":{"first":"Ana"}})", "name"},   {R"({"charGapUnits":[2]})", "charGapUnits"},
    };
    for (const Case &c : cases) {
        auto store = storeWith(c.stored);
        EXPECT_EQ(*store->get(), Settings()) << c.stored;
        // Written back with the default in its place.
        updateSettings(*store, [](Settings &) {});
        const QJsonObject written = QJsonDocument::fromJson(*rawValue(dbPath(), key)).object();
        EXPECT_EQ(written.value(QLatin1StringView(c.field)),
                  QJsonDocument::fromJson(defaultsText).object().value(QLatin1StringView(c.field)))
            << c.stored;
    }
}

TEST_F(SettingsTest, IntegersMayBeWrittenWithAFraction) {
    auto store = storeWith(R"({"kochLesson":7.0,"groupSize":3.0})");
    EXPECT_EQ(store->get()->kochLesson, 7);
    EXPECT_EQ(store->get()->groupSize, 3);
}

TEST_F(SettingsTest, StoredValuesBeyondTheirRangesLoadClampedAndTheTextStaysUntilTheNextChange) {
    const QByteArray stored =
        R"({"keyerWpm":100000,"listenWpm":2,"effectiveWpm":30,"toneHz":-5,"volume":7,)"
        R"("mode":"X","charGapUnits":0,"wordGapUnits":90,"kochLesson":41,"groupSize":-3,)"
        R"("groupCount":1000})";
    auto store = storeWith(stored);
    const Settings &s = store->value();
    EXPECT_EQ(s.keyerWpm, 40);
    EXPECT_EQ(s.listenWpm, 5);
    EXPECT_EQ(s.effectiveWpm, 5) << "never above the character speed";
    EXPECT_EQ(s.toneHz, 300);
    EXPECT_EQ(s.volume, 1);
    EXPECT_EQ(s.mode, "B");
    EXPECT_EQ(s.charGapUnits, 1.5);
    EXPECT_EQ(s.wordGapUnits, 9);
    EXPECT_EQ(s.kochLesson, 40);
    EXPECT_EQ(s.groupSize, 2);
    EXPECT_EQ(s.groupCount, 40);
    EXPECT_EQ(rawValue(dbPath(), key), stored) << "loading writes nothing";

    // Values inside their ranges are kept exactly, the effective speed at the low end too.
    auto inside = storeWith(R"({"keyerWpm":22.5,"listenWpm":20,"effectiveWpm":3,"mode":"A"})");
    EXPECT_EQ(inside->value().keyerWpm, 22.5);
    EXPECT_EQ(inside->value().effectiveWpm, 3);
    EXPECT_EQ(inside->value().mode, "A");
    EXPECT_EQ(storeWith(R"({"mode":"S"})")->value().mode, "S") << "the straight key";
}

TEST_F(SettingsTest, UnknownFieldsAreKeptAndWrittenBack) {
    auto store = storeWith(
        R"({"theme":"dark","future":{"a":[1,2,{"b":null}]},"keyerWpm":20,"zz":9007199254740993})");
    EXPECT_EQ(store->get()->keyerWpm, 20);
    EXPECT_EQ(store->get()->extra.size(), 3);
    updateSettings(*store, [](Settings &s) { s.toneHz = 700; });

    const QByteArray text = *rawValue(dbPath(), key);
    const QJsonObject written = QJsonDocument::fromJson(text).object();
    EXPECT_EQ(written.value(QStringLiteral("theme")), QStringLiteral("dark"));
    EXPECT_EQ(written.value(QStringLiteral("future")),
              QJsonDocument::fromJson(R"({"a":[1,2,{"b":null}]})").object());
    EXPECT_TRUE(text.contains("\"zz\":9007199254740993")) << text.constData();
    EXPECT_EQ(written.value(QStringLiteral("toneHz")), 700);
    EXPECT_TRUE(text.startsWith("{\"keyerWpm\":20,")) << "defined fields first, in order";

    // And they survive a further load.
    auto reloaded = makeSettingsStore(*storage_);
    EXPECT_EQ(*reloaded->get(), *store->get());
}

TEST_F(SettingsTest, TextThatIsNotJsonLoadsAsTheDefaultsAndIsReplacedOnTheNextChange) {
    auto store = storeWith("{\"keyerWpm\":");
    EXPECT_EQ(store->get(), defaultSettings());
    EXPECT_EQ(rawValue(dbPath(), key), QByteArray("{\"keyerWpm\":"));
    updateSettings(*store, [](Settings &s) { s.onboarded = true; });
    QByteArray expected = defaultsText;
    expected.replace("\"onboarded\":false", "\"onboarded\":true");
    EXPECT_EQ(rawValue(dbPath(), key), expected);
}

TEST_F(SettingsTest, UpdatesByJsonFieldsMergeAndKeepUnknownNames) {
    auto store = makeSettingsStore(*storage_);
    const QJsonObject fields{{QStringLiteral("listenWpm"), 12},
                             {QStringLiteral("effectiveWpm"), 12},
                             {QStringLiteral("mode"), QStringLiteral("A")},
                             {QStringLiteral("later"), true}};
    EXPECT_TRUE(updateSettings(*store, fields));
    EXPECT_EQ(store->get()->listenWpm, 12);
    EXPECT_EQ(store->get()->effectiveWpm, 12);
    EXPECT_EQ(store->get()->mode, QStringLiteral("A"));
    EXPECT_EQ(store->get()->extra, QJsonObject({{QStringLiteral("later"), true}}));
    EXPECT_EQ(store->get()->keyerWpm, 15);

    EXPECT_FALSE(updateSettings(*store, QJsonObject{{QStringLiteral("volume"), QStringLiteral("x")},
                                                    {QStringLiteral("toneHz"), 650}}));
    EXPECT_EQ(store->get()->volume, 0.5) << "left as it was";
    EXPECT_EQ(store->get()->toneHz, 650);
}

TEST_F(SettingsTest, ReopeningTheFileShowsTheSettings) {
    Settings changed;
    {
        auto store = makeSettingsStore(*storage_);
        updateSettings(*store, [](Settings &s) {
            s.keyerWpm = 22.5;
            s.name = QStringLiteral("José da Silva");
            s.dotKey = QStringLiteral("Ctrl+KeyZ");
            s.swapPaddles = true;
            s.autoAdvance = false;
        });
        changed = *store->get();
    }
    storage_.reset();
    storage_ = openDb();
    auto store = makeSettingsStore(*storage_);
    EXPECT_EQ(*store->get(), changed);
}

} // namespace
} // namespace tonikey::state
