#include "state/json_record.h"
#include "state/store.h"
#include "support/state_test_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>
#include <vector>

namespace tonikey::state {
namespace {

using testing::rawValue;

QJsonObject parse(const QByteArray &text) {
    return QJsonDocument::fromJson(text).object();
}

const QJsonObject routeDefaults{{QStringLiteral("screen"), QStringLiteral("trilha")},
                                {QStringLiteral("stage"), QJsonValue::Null},
                                {QStringLiteral("count"), 0}};

class StoreTest : public testing::TempStorageTest {
protected:
    void SetUp() override {
        TempStorageTest::SetUp();
        storage_ = openDb();
        ASSERT_TRUE(storage_);
    }

    std::unique_ptr<JsonStore> makeStore() {
        return std::make_unique<JsonStore>(*storage_, QStringLiteral("cw.route"),
                                           std::make_shared<const QJsonObject>(routeDefaults));
    }

    std::unique_ptr<SqliteStorage> storage_;
};

TEST_F(StoreTest, WithNothingStoredGetIsTheDefaultsRecordAndLoadingWritesNothing) {
    auto store = makeStore();
    EXPECT_EQ(store->get(), store->defaults());
    EXPECT_EQ(*store->get(), routeDefaults);
    EXPECT_EQ(storage_->keys(), QStringList{});
}

TEST_F(StoreTest, GetReturnsTheIdenticalRecordUntilTheNextSet) {
    auto store = makeStore();
    const auto first = store->get();
    EXPECT_EQ(store->get(), first);
    EXPECT_EQ(store->get(), first);

    store->set(QJsonObject(routeDefaults)); // equal, but a new record
    const auto second = store->get();
    EXPECT_NE(second, first);
    EXPECT_EQ(*second, *first);
    EXPECT_EQ(store->get(), second);

    store->set(second); // the same record given back stays the same record
    EXPECT_EQ(store->get(), second);
}

TEST_F(StoreTest, SetWritesTheWholeRecordThroughAtOnce) {
    auto store = makeStore();
    store->set([](const QJsonObject &current) {
        QJsonObject next = current;
        next[QStringLiteral("screen")] = QStringLiteral("koch");
        return next;
    });
    const auto stored = rawValue(dbPath(), QStringLiteral("cw.route"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(parse(*stored), *store->get());
    EXPECT_EQ(parse(*stored).value(QStringLiteral("count")), 0) << "not only the changed field";
}

TEST_F(StoreTest, UpdatesInARowEachSeeTheLatestRecord) {
    auto store = makeStore();
    const auto increment = [](const QJsonObject &current) {
        QJsonObject next = current;
        next[QStringLiteral("count")] = current.value(QStringLiteral("count")).toInt() + 1;
        return std::make_shared<const QJsonObject>(next); // a function may return a pointer
    };
    store->set(increment);
    store->set(increment);
    store->set(increment);
    EXPECT_EQ(store->get()->value(QStringLiteral("count")), 3);
    EXPECT_EQ(parse(*rawValue(dbPath(), QStringLiteral("cw.route"))).value(QStringLiteral("count")),
              3);
}

TEST_F(StoreTest, ListenersRunInSubscriptionOrderOnEverySetBeforeItReturns) {
    auto store = makeStore();
    std::vector<std::string> calls;
    auto removeA = store->subscribe([&] {
        // The new record is current and already stored when listeners run.
        calls.push_back("a:" +
                        store->get()->value(QStringLiteral("screen")).toString().toStdString());
        EXPECT_EQ(parse(*rawValue(dbPath(), QStringLiteral("cw.route"))), *store->get());
    });
    auto removeB = store->subscribe([&] { calls.push_back("b"); });
    auto removeC = store->subscribe([&] { calls.push_back("c"); });

    QJsonObject koch = routeDefaults;
    koch[QStringLiteral("screen")] = QStringLiteral("koch");
    store->set(koch);
    store->set(store->get()); // unchanged: listeners are still called
    EXPECT_EQ(calls, (std::vector<std::string>{"a:koch", "b", "c", "a:koch", "b", "c"}));

    calls.clear();
    removeB.reset();
    removeB.reset(); // a second end is harmless
    store->set(koch);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:koch", "c"}));
}

TEST_F(StoreTest, ListenersMayUnsubscribeAndSubscribeWhileBeingNotified) {
    auto store = makeStore();
    std::vector<std::string> calls;
    base::Subscription removeThird;
    base::Subscription removeLate;
    auto removeFirst = store->subscribe([&] {
        calls.push_back("first");
        if (removeThird) {
            removeThird.reset(); // ended before its turn: not called this time
            removeLate = store->subscribe([&] { calls.push_back("late"); });
        }
    });
    auto removeSecond = store->subscribe([&] { calls.push_back("second"); });
    removeThird = store->subscribe([&] { calls.push_back("third"); });

    store->set(QJsonObject(routeDefaults));
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    store->set(QJsonObject(routeDefaults));
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "late"}));
}

TEST_F(StoreTest, AListenerMaySetAgain) {
    auto store = makeStore();
    int notified = 0;
    auto remove = store->subscribe([&] {
        ++notified;
        if (store->get()->value(QStringLiteral("count")).toInt() < 2) {
            QJsonObject next = *store->get();
            next[QStringLiteral("count")] = next.value(QStringLiteral("count")).toInt() + 1;
            store->set(next);
        }
    });
    store->set(QJsonObject(routeDefaults));
    EXPECT_EQ(notified, 3);
    EXPECT_EQ(store->get()->value(QStringLiteral("count")), 2);
}

TEST_F(StoreTest, SubscriptionsOutliveTheStore) {
    auto store = makeStore();
    int calls = 0;
    auto remove = store->subscribe([&] { ++calls; });
    store.reset();
    remove.reset();
    EXPECT_EQ(calls, 0);
}

TEST_F(StoreTest, UnreadableTextGivesTheDefaultsAndStaysUntilTheNextChange) {
    const QByteArray unreadable[] = {
        "{not json", "[1,2,3]", "42", "\"text\"",
        "null",      "  ",      "",   "{\"screen\":\"koch\"} trailing"};
    for (const QByteArray &text : unreadable) {
        ASSERT_TRUE(storage_->set(QStringLiteral("cw.route"), text));
        auto store = makeStore();
        EXPECT_EQ(store->get(), store->defaults()) << text.constData();
        EXPECT_EQ(storage_->get(QStringLiteral("cw.route")), text) << "loading writes nothing";

        store->set([](const QJsonObject &current) { return current; });
        EXPECT_EQ(parse(*storage_->get(QStringLiteral("cw.route"))), routeDefaults);
    }
}

TEST_F(StoreTest, ReloadReadsTheStorageAgainAndNotifies) {
    auto store = makeStore();
    int calls = 0;
    auto remove = store->subscribe([&] { ++calls; });
    ASSERT_TRUE(storage_->set(QStringLiteral("cw.route"), "{\"screen\":\"ajustes\"}"));
    EXPECT_EQ(store->get()->value(QStringLiteral("screen")), QStringLiteral("trilha"))
        << "changes made underneath are not picked up by themselves";
    store->reload();
    EXPECT_EQ(store->get()->value(QStringLiteral("screen")), QStringLiteral("ajustes"));
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(storage_->remove(QStringLiteral("cw.route")));
    store->reload();
    EXPECT_EQ(store->get(), store->defaults());
}

TEST_F(StoreTest, ARefusedWriteKeepsTheAppGoing) {
    auto store = makeStore();
    testing::refuseWritesOf(dbPath(), QStringLiteral("cw.route"));
    int calls = 0;
    QString heard;
    storage_->setErrorHandler([&](const QString &message) { heard = message; });
    auto remove = store->subscribe([&] { ++calls; });

    QJsonObject koch = routeDefaults;
    koch[QStringLiteral("screen")] = QStringLiteral("koch");
    store->set(koch);
    EXPECT_FALSE(store->lastWriteSucceeded());
    EXPECT_FALSE(heard.isEmpty());
    EXPECT_EQ(*store->get(), koch);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(storage_->get(QStringLiteral("cw.route")));
}

TEST_F(StoreTest, ANullRecordStandsForTheDefaults) {
    auto store = makeStore();
    store->set(QJsonObject{{QStringLiteral("screen"), QStringLiteral("koch")}});
    store->set(JsonStore::Pointer());
    EXPECT_EQ(store->get(), store->defaults());
}

// Storage whose reads fail on demand, as those of a failing drive would: SQLite offers no way to
// make only reads fail.
class FailingReads final : public KeyValueStorage {
public:
    bool failing = false;
    MemoryStorage inner;

    ReadStatus read(const QString &key, QByteArray &value) override {
        if (failing) {
            fail(QStringLiteral("reading %1 failed").arg(key));
            return ReadStatus::Failed;
        }
        return inner.read(key, value);
    }
    bool set(const QString &key, const QByteArray &value) override { return inner.set(key, value); }
    bool remove(const QString &key) override { return inner.remove(key); }
    bool remove(const QStringList &keys) override { return inner.remove(keys); }
    std::optional<QStringList> keys() override { return inner.keys(); }
    bool isPersistent() const override { return true; }
};

TEST(StoreReadFailure, ARecordThatCouldNotBeReadIsNeverOverwritten) {
    FailingReads storage;
    const QByteArray stored = R"({"screen":"koch","stage":"s4","count":12})";
    storage.inner.set(QStringLiteral("cw.route"), stored);
    storage.failing = true;
    QString heard;
    storage.setErrorHandler([&](const QString &message) { heard = message; });

    JsonStore store(storage, QStringLiteral("cw.route"), routeDefaults);
    EXPECT_TRUE(store.readFailed());
    EXPECT_EQ(store.get(), store.defaults());
    EXPECT_EQ(heard, QStringLiteral("reading cw.route failed"));

    int calls = 0;
    auto remove = store.subscribe([&] { ++calls; });
    QJsonObject changed = routeDefaults;
    changed[QStringLiteral("count")] = 1;
    store.set(changed);
    EXPECT_EQ(*store.get(), changed) << "the run goes on in memory";
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(store.lastWriteSucceeded());
    EXPECT_EQ(storage.inner.get(QStringLiteral("cw.route")), stored) << "the learner's data stays";

    storage.failing = false;
    store.reload();
    EXPECT_FALSE(store.readFailed());
    EXPECT_EQ(store.get()->value(QStringLiteral("count")), 12);
    store.set(changed);
    EXPECT_TRUE(store.lastWriteSucceeded());
    EXPECT_EQ(parse(*storage.inner.get(QStringLiteral("cw.route"))), changed);
}

TEST(MergeOverDefaults, TakesStoredFieldsOfTheRightTypeAndKeepsUnknownOnes) {
    const QJsonObject defaults{{QStringLiteral("n"), 1},
                               {QStringLiteral("s"), QStringLiteral("x")},
                               {QStringLiteral("b"), true},
                               {QStringLiteral("a"), QJsonArray{}},
                               {QStringLiteral("o"), QJsonObject{}},
                               {QStringLiteral("none"), QJsonValue::Null}};
    struct Case {
        const char *stored;
        const char *expected;
    };
    const Case cases[] = {
        {R"({})", R"({"n":1,"s":"x","b":true,"a":[],"o":{},"none":null})"},
        {R"({"n":2.5,"s":"y","b":false,"a":[1],"o":{"k":1}})",
         R"({"n":2.5,"s":"y","b":false,"a":[1],"o":{"k":1},"none":null})"},
        {R"({"n":"2","s":3,"b":1,"a":{},"o":[],"none":{"at":"now"}})",
         R"({"n":1,"s":"x","b":true,"a":[],"o":{},"none":{"at":"now"}})"},
        {R"({"n":null,"none":"2024-01-01T00:00:00.000Z","later":{"deep":[true]}})",
         R"({"n":1,"s":"x","b":true,"a":[],"o":{},"none":"2024-01-01T00:00:00.000Z","later":{"deep":[true]}})"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(mergeOverDefaults(parse(c.stored), defaults), parse(c.expected)) << c.stored;
}

TEST_F(StoreTest, AGenericRecordRoundTripsThroughTheFile) {
    {
        auto store = makeStore();
        store->set(QJsonObject{{QStringLiteral("screen"), QStringLiteral("etapa")},
                               {QStringLiteral("stage"), QStringLiteral("s3")},
                               {QStringLiteral("extra"), QJsonArray{1, 2}}});
    }
    storage_.reset();
    storage_ = openDb();
    auto store = makeStore();
    EXPECT_EQ(*store->get(), (QJsonObject{{QStringLiteral("screen"), QStringLiteral("etapa")},
                                          {QStringLiteral("stage"), QStringLiteral("s3")},
                                          {QStringLiteral("count"), 0},
                                          {QStringLiteral("extra"), QJsonArray{1, 2}}}));
}

} // namespace
} // namespace tonikey::state
