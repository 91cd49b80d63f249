/*
 * Checks the progress record: outcomes per character, outcomes per stage item, the list of
 * practice sessions and the total practice time. The functions that record or clear something take
 * the store, which replaces its current record and writes the new one as JSON under a single key.
 * Tests look at the result in three places: the record in memory, the raw text in the file, and a
 * store loaded afresh from that file. Several start from hand-written JSON instead, which must be
 * put in storage before the store is made, because the store reads it when it is created.
 */
#include "state/progress.h"
#include "support/state_test_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <limits>

namespace tonikey::state {
namespace {

using testing::rawValue;

// The key the store itself uses. Tests read and write the raw text under it to get past the store.
const QString key = QStringLiteral("cw.progress.v1");

// A null pointer leaves that side unset, as for a missing or an extra token. An empty string is
// assigned, which is a different case: a token that is there but has no text.
AlignmentEntry entry(const char *expected, const char *actual, Mark mark) {
    AlignmentEntry e;
    if (expected)
        e.expected = QString::fromUtf8(expected);
    if (actual)
        e.actual = QString::fromUtf8(actual);
    e.mark = mark;
    return e;
}

// The number goes into both detail and chars, so an entry can be recognised later by its chars
// alone. The date is fixed, so two calls with the same arguments compare equal.
PracticeEntry practice(int n, int seconds) {
    PracticeEntry e;
    e.date = QStringLiteral("2024-05-01T10:00:00.000Z");
    e.kind = QStringLiteral("koch");
    e.detail = QStringLiteral("Lição %1").arg(n);
    e.accuracy = 0.9;
    e.wpm = 18;
    e.chars = n;
    e.seconds = seconds;
    return e;
}

// Holds one storage and one progress store on a temporary file, and can swap both for fresh ones
// in the middle of a test.
class ProgressTest : public testing::TempStorageTest {
protected:
    void SetUp() override {
        TempStorageTest::SetUp();
        storage_ = openDb();
        ASSERT_TRUE(storage_);
        store_ = makeProgressStore(*storage_);
    }

    // The reference is to the store's current record, which the next change replaces. Tests that
    // compare across a change copy the value first.
    const Progress &progress() const { return *store_->get(); }

    // What a fresh load of the file gives.
    Progress reloaded() {
        // The old storage goes before the file is opened again, so what comes back was really in
        // the file. The old store was built on that storage and must not be used until it is
        // replaced two lines down.
        storage_.reset();
        storage_ = openDb();
        store_ = makeProgressStore(*storage_);
        return progress();
    }

    std::unique_ptr<SqliteStorage> storage_;
    // Declared after the storage it is built on, so it is destroyed first.
    std::unique_ptr<ProgressStore> store_;
};

TEST_F(ProgressTest, NothingStoredGivesTheEmptyDefaults) {
    // Equal pointers: with nothing stored the store shares the one defaults record and makes no
    // copy.
    EXPECT_EQ(store_->get(), defaultProgress());
    EXPECT_TRUE(progress().chars.isEmpty());
    EXPECT_TRUE(progress().items.isEmpty());
    EXPECT_TRUE(progress().sessions.isEmpty());
    EXPECT_EQ(progress().seconds, 0);
    // The order of the fields is fixed and part of the format. A plain QJsonObject would sort its
    // keys and put seconds before sessions.
    EXPECT_EQ(defaultProgress()->toJson(),
              QByteArray(R"({"chars":{},"items":{},"sessions":[],"seconds":0})"));
    // Reading the defaults must not create a record in the file.
    EXPECT_FALSE(rawValue(dbPath(), key));
}

TEST_F(ProgressTest, RecordAlignmentCountsEachExpectedTokenByItsMark) {
    Alignment alignment;
    // One entry for each case: K right twice, M wrong, U missing, E extra, plus a space, a prosign
    // and an empty token. Only entries with an expected token that is neither empty nor a space
    // reach the counters.
    alignment.aligned = {
        entry("K", "K", Mark::Ok),        entry("M", "K", Mark::Wrong),
        entry(" ", " ", Mark::Ok),        entry("U", nullptr, Mark::Missing),
        entry(nullptr, "E", Mark::Extra), entry("K", "K", Mark::Ok),
        entry("<SK>", "<SK>", Mark::Ok),  entry("", "", Mark::Ok),
    };
    // Totals are not read: nonsense here changes nothing.
    alignment.total = 99;
    alignment.correct = -1;
    recordAlignment(*store_, alignment, Direction::Rx);

    const auto &chars = progress().chars;
    EXPECT_EQ(chars.keys(), (QStringList{QStringLiteral("<SK>"), QStringLiteral("K"),
                                         QStringLiteral("M"), QStringLiteral("U")}))
        << "no space, no extra token, no empty token";
    // The numbers are rxOk, rxTotal, txOk and txTotal, followed by the recent outcomes and the
    // unknown fields.
    EXPECT_EQ(chars.value(QStringLiteral("K")), (CharStats{2, 2, 0, 0, {1, 1}, {}}))
        << "a token expected twice counts twice";
    EXPECT_EQ(chars.value(QStringLiteral("M")), (CharStats{0, 1, 0, 0, {0}, {}}));
    EXPECT_EQ(chars.value(QStringLiteral("U")), (CharStats{0, 1, 0, 0, {0}, {}}))
        << "missing counts as wrong";
    EXPECT_EQ(chars.value(QStringLiteral("<SK>")), (CharStats{1, 1, 0, 0, {1}, {}}));

    // A wrong answer in the other direction raises txTotal alone, and its 0 joins the end of the
    // same recent list.
    recordAlignment(*store_, Alignment{{entry("K", "X", Mark::Wrong)}, 1, 0, 0}, Direction::Tx);
    EXPECT_EQ(progress().chars.value(QStringLiteral("K")), (CharStats{2, 2, 0, 1, {1, 1, 0}, {}}))
        << "recent is shared by both directions";
}

// Even when no character is affected the store is still set, so the record appears in the file
// with its contents unchanged.
TEST_F(ProgressTest, AnAlignmentOfOnlyExtraEntriesChangesNoCharacter) {
    const Progress before = progress();
    recordAlignment(*store_, Alignment{{entry(nullptr, "E", Mark::Extra)}, 0, 0, 0}, Direction::Rx);
    EXPECT_EQ(progress(), before);
    EXPECT_TRUE(rawValue(dbPath(), key)) << "still one set, written through";
}

TEST_F(ProgressTest, RecentKeepsTheLastTwentyWhileTotalsCountEverything) {
    // 25 outcomes: 5 wrong first, then 20 alternating right and wrong.
    for (int i = 0; i < 25; ++i) {
        // Right for the even i from 6 to 24. The first 15 outcomes go to Rx and the last 10 to Tx,
        // so the twenty that are kept, i = 5 to 24, span both directions.
        const bool ok = i >= 5 && i % 2 == 0;
        recordChar(*store_, QStringLiteral("A"), ok, i < 15 ? Direction::Rx : Direction::Tx);
    }
    const CharStats a = progress().chars.value(QStringLiteral("A"));
    EXPECT_EQ(a.rxTotal + a.txTotal, 25);
    EXPECT_EQ(a.rxTotal, 15);
    EXPECT_EQ(a.rxOk, 5); // 6, 8, 10, 12, 14
    EXPECT_EQ(a.txOk, 5); // 16, 18, 20, 22, 24
    ASSERT_EQ(a.recent.size(), recentLimit);
    QList<int> expected;
    // Starts at 5 because 25 outcomes less the limit of 20 drop i = 0 to 4.
    for (int i = 5; i < 25; ++i)
        expected.append(i % 2 == 0 ? 1 : 0);
    EXPECT_EQ(a.recent, expected) << "oldest first, the first five dropped";
    EXPECT_EQ(reloaded().chars.value(QStringLiteral("A")), a);
}

TEST_F(ProgressTest, ALongerStoredRecentIsCutOnTheNextOutcome) {
    QJsonArray recent;
    // Ten more than the limit, with a pattern that has a 0 at every third place.
    for (int i = 0; i < 30; ++i)
        recent.append(i % 3 == 0 ? 0 : 1);
    storage_->set(
        key,
        QJsonDocument(QJsonObject{{QStringLiteral("chars"),
                                   QJsonObject{{QStringLiteral("E"),
                                                QJsonObject{{QStringLiteral("recent"), recent}}}}}})
            .toJson());
    // The store from SetUp has already loaded an empty record, so a new one is needed to read the
    // text just written.
    store_ = makeProgressStore(*storage_);
    EXPECT_EQ(progress().chars.value(QStringLiteral("E")).recent.size(), 30)
        << "loading changes nothing";
    recordChar(*store_, QStringLiteral("E"), true, Direction::Rx);
    const CharStats e = progress().chars.value(QStringLiteral("E"));
    ASSERT_EQ(e.recent.size(), 20);
    EXPECT_EQ(e.recent.back(), 1);
    // 30 stored and 1 new make 31. Keeping 20 drops the first 11, so the oldest one left is index
    // 11, which is 1.
    EXPECT_EQ(e.recent.front(), recent.at(11).toInt());
}

TEST(CharErrorRate, IsOneHalfUntilThreeOutcomesThenTheShareOfMisses) {
    struct Case {
        QList<int> recent;
        double rate;
    };
    // A stored list longer than the limit counts by its last twenty outcomes.
    const QList<int> longer = QList<int>(5, 0) + QList<int>(20, 1);
    // Below three outcomes the rate stays at one half whatever they were: two misses give 0.5,
    // three give 1. For {1, 1, 0, 0} the same 0.5 is a real share, 2 of 4.
    const Case cases[] = {
        {{}, 0.5},        {{1}, 0.5},       {{0, 0}, 0.5},       {{1, 0, 1}, 1.0 / 3.0},
        {{1, 1, 1}, 0.0}, {{0, 0, 0}, 1.0}, {{1, 1, 0, 0}, 0.5}, {longer, 0.0},
    };
    for (const Case &c : cases) {
        Progress progress;
        // The list is put in directly, because recording the outcomes through the store would cut
        // it to the limit.
        progress.chars.insert(QStringLiteral("K"), CharStats{0, 0, 0, 0, c.recent, {}});
        EXPECT_DOUBLE_EQ(charErrorRate(progress, QStringLiteral("K")), c.rate) << c.recent.size();
    }
    EXPECT_EQ(charErrorRate(Progress(), QStringLiteral("Q")), 0.5) << "a token never seen";
}

TEST_F(ProgressTest, RecordItemCountsByDirectionAndOutcome) {
    recordItem(*store_, QStringLiteral("s1"), QStringLiteral("CQ"), Direction::Rx, true);
    recordItem(*store_, QStringLiteral("s1"), QStringLiteral("CQ"), Direction::Rx, false);
    recordItem(*store_, QStringLiteral("s1"), QStringLiteral("CQ"), Direction::Tx, true);
    recordItem(*store_, QStringLiteral("s1"), QStringLiteral("CQ"), Direction::Tx, true);
    recordItem(*store_, QStringLiteral("s1"), QStringLiteral("CQ"), Direction::Tx, false);
    recordItem(*store_, QStringLiteral("s1"), QStringLiteral("5NN"), Direction::Rx, true);
    recordItem(*store_, QStringLiteral("bonus"), QStringLiteral("<SK>"), Direction::Rx, true);

    // The numbers are rx, tx, rxMiss and txMiss. A miss raises only its own counter, so the
    // attempts in one direction are the sum of two: Tx had 2 + 1.
    EXPECT_EQ(itemStats(progress(), QStringLiteral("s1"), QStringLiteral("CQ")),
              (ItemStats{1, 2, 1, 1, {}}));
    EXPECT_EQ(itemStats(progress(), QStringLiteral("s1"), QStringLiteral("5NN")),
              (ItemStats{1, 0, 0, 0, {}}));
    EXPECT_EQ(itemStats(progress(), QStringLiteral("bonus"), QStringLiteral("<SK>")),
              (ItemStats{1, 0, 0, 0, {}}));
    // Absent stage, absent item, and texts are never normalised.
    EXPECT_EQ(itemStats(progress(), QStringLiteral("s9"), QStringLiteral("CQ")), ItemStats());
    // The lookup is case-sensitive, so "cq" does not find "CQ" and gets zeroed stats.
    EXPECT_EQ(itemStats(progress(), QStringLiteral("s1"), QStringLiteral("cq")), ItemStats());
    EXPECT_EQ(reloaded().items,
              (QMap<QString, StageItems>{{QStringLiteral("s1"),
                                          {{QStringLiteral("CQ"), ItemStats{1, 2, 1, 1, {}}},
                                           {QStringLiteral("5NN"), ItemStats{1, 0, 0, 0, {}}}}},
                                         {QStringLiteral("bonus"),
                                          {{QStringLiteral("<SK>"), ItemStats{1, 0, 0, 0, {}}}}}}));
}

TEST_F(ProgressTest, TheFiveHundredAndFirstEntryPushesTheOldestOutButItsTimeStillCounts) {
    // The first entry alone lasts 1000 seconds, so its time stands out in the total after it has
    // left the list.
    for (int n = 1; n <= sessionLimit; ++n)
        addPracticeEntry(*store_, practice(n, n == 1 ? 1000 : 2));
    ASSERT_EQ(progress().sessions.size(), sessionLimit);
    EXPECT_EQ(progress().sessions.front().chars, 500) << "newest first";
    EXPECT_EQ(progress().sessions.back().chars, 1);
    EXPECT_EQ(progress().seconds, 1000 + 499 * 2);

    addPracticeEntry(*store_, practice(501, 7));
    ASSERT_EQ(progress().sessions.size(), sessionLimit);
    EXPECT_EQ(progress().sessions.front(), practice(501, 7));
    EXPECT_EQ(progress().sessions.back().chars, 2) << "the oldest entry is gone";
    // The total is a running sum. Adding up the 500 entries left would give 499 × 2 + 7 = 1005,
    // not 2005.
    EXPECT_EQ(progress().seconds, 1000 + 499 * 2 + 7) << "its time is not";

    // The total is stored as a field of its own, so the time of dropped entries survives a reload
    // as well.
    const Progress back = reloaded();
    EXPECT_EQ(back.sessions.size(), sessionLimit);
    EXPECT_EQ(back, progress());
}

TEST_F(ProgressTest, ClearStageItemsWithAndWithoutAList) {
    for (const char *text : {"K", "M", "U"})
        recordItem(*store_, QStringLiteral("s1"), QString::fromLatin1(text), Direction::Rx, true);
    recordItem(*store_, QStringLiteral("s2"), QStringLiteral("R"), Direction::Tx, true);
    // A character outcome and a session are recorded too, to show that clearing items leaves both
    // alone.
    recordChar(*store_, QStringLiteral("K"), true, Direction::Rx);
    addPracticeEntry(*store_, practice(1, 30));
    const Progress before = progress();

    // With a list, only the named items go and the rest of the stage stays.
    clearStageItems(*store_, QStringLiteral("s1"), QStringList{QStringLiteral("K")});
    EXPECT_EQ(progress().items.value(QStringLiteral("s1")).keys(),
              (QStringList{QStringLiteral("M"), QStringLiteral("U")}));

    clearStageItems(
        *store_, QStringLiteral("s1"),
        QStringList{QStringLiteral("M"), QStringLiteral("U"), QStringLiteral("absent")});
    // Checked on its own because value() returns an empty map for an absent stage as well.
    ASSERT_TRUE(progress().items.contains(QStringLiteral("s1")));
    EXPECT_TRUE(progress().items.value(QStringLiteral("s1")).isEmpty())
        << "every item cleared leaves an empty map";

    // A stage that was never recorded, with an empty list: the call still creates it, with no
    // items.
    clearStageItems(*store_, QStringLiteral("s9"), QStringList{});
    EXPECT_TRUE(progress().items.contains(QStringLiteral("s9"))) << "stored even when empty";

    // Leaving the list out is not the same as passing an empty one: the stage and its key are
    // removed.
    clearStageItems(*store_, QStringLiteral("s2"));
    EXPECT_FALSE(progress().items.contains(QStringLiteral("s2"))) << "no list: the stage goes";

    EXPECT_EQ(progress().chars, before.chars);
    EXPECT_EQ(progress().sessions, before.sessions);
    EXPECT_EQ(progress().seconds, before.seconds);
    // The exact text shows the three results side by side: s1 and s9 are stored as empty objects
    // and s2 is gone. Non-ASCII text is written as plain UTF-8, not escaped.
    EXPECT_EQ(
        *rawValue(dbPath(), key),
        QByteArray(R"({"chars":{"K":{"rxOk":1,"rxTotal":1,"txOk":0,"txTotal":0,"recent":[1]}},)"
                   R"("items":{"s1":{},"s9":{}},"sessions":[{"date":"2024-05-01T10:00:00.000Z",)"
                   R"("kind":"koch","detail":"Lição 1","accuracy":0.9,"wpm":18,"chars":1,)"
                   R"("seconds":30}],"seconds":30})"));
}

TEST_F(ProgressTest, ResetProgressInstallsTheDefaultsRecord) {
    recordChar(*store_, QStringLiteral("K"), true, Direction::Rx);
    addPracticeEntry(*store_, practice(1, 30));
    // A neighbouring record in the same storage, which the reset of the progress must not touch.
    storage_->set(QStringLiteral("cw.settings.v1"), "{\"keyerWpm\":30}");
    resetProgress(*store_);
    EXPECT_EQ(store_->get(), defaultProgress());
    // The reset writes the defaults as a record; it does not remove the key.
    EXPECT_EQ(rawValue(dbPath(), key), defaultProgress()->toJson());
    EXPECT_EQ(storage_->get(QStringLiteral("cw.settings.v1")), QByteArray("{\"keyerWpm\":30}"));
}

TEST_F(ProgressTest, ChangesNeverModifyTheRecordTheyStartFrom) {
    recordChar(*store_, QStringLiteral("K"), true, Direction::Rx);
    recordItem(*store_, QStringLiteral("s1"), QStringLiteral("K"), Direction::Rx, true);
    addPracticeEntry(*store_, practice(1, 3));
    // Keeps hold of the record itself while copy keeps its contents. If a change edited the record
    // in place, the two would differ at the end.
    const auto held = store_->get();
    const Progress copy = *held;
    // One change of each kind, each on data the held record also contains, so a shared nested map
    // or list would show up.
    recordChar(*store_, QStringLiteral("K"), false, Direction::Tx);
    recordItem(*store_, QStringLiteral("s1"), QStringLiteral("K"), Direction::Tx, false);
    addPracticeEntry(*store_, practice(2, 3));
    clearStageItems(*store_, QStringLiteral("s1"), QStringList{QStringLiteral("K")});
    EXPECT_EQ(*held, copy);
    // The store has moved on to a different record, so the changes did take place.
    EXPECT_NE(store_->get(), held);
}

TEST_F(ProgressTest, StoredNestedRecordsAreReadFieldByField) {
    // Mixes good and bad values at every level. A value of the wrong type costs only itself: its
    // field takes the default, and the fields beside it are still read.
    storage_->set(key, R"({
        "chars": {
            "K": {"rxOk": 3, "rxTotal": "4", "txOk": 1.5, "txTotal": 2, "recent": [1, 0, "1", 2, true, 1], "hue": 5},
            "M": "not a record",
            "U": {"recent": "1,0"},
            "E": {"recent": ["x"]}
        },
        "items": {
            "s1": {"CQ": {"rx": 2, "tx": null, "txMiss": 1, "seen": "2024"}, "bad": 7},
            "s2": [1, 2]
        },
        "sessions": [
            {"date": "2024-05-01T10:00:00.000Z", "kind": "trilha", "detail": 5, "accuracy": "1", "wpm": 18, "chars": 12, "seconds": 60, "device": "paddle"},
            "garbage",
            {}
        ],
        "seconds": 75,
        "version": 2
    })");
    store_ = makeProgressStore(*storage_);

    const CharStats k = progress().chars.value(QStringLiteral("K"));
    // "4" is text and 1.5 is not whole, so both counters read as 0. Of the recent list only the
    // numbers 0 and 1 are kept, which leaves 1, 0, 1. The unknown field hue is carried along.
    EXPECT_EQ(k, (CharStats{3, 0, 0, 2, {1, 0, 1}, {{QStringLiteral("hue"), 5}}}));
    // A character whose value is not an object is dropped altogether.
    EXPECT_FALSE(progress().chars.contains(QStringLiteral("M")));
    EXPECT_EQ(progress().chars.value(QStringLiteral("U")), CharStats());
    EXPECT_EQ(progress().chars.value(QStringLiteral("E")), CharStats());
    // s2 is an array where an object is expected, so the whole stage is dropped.
    EXPECT_EQ(progress().items.keys(), QStringList{QStringLiteral("s1")});
    EXPECT_EQ(itemStats(progress(), QStringLiteral("s1"), QStringLiteral("CQ")),
              (ItemStats{2, 0, 0, 1, {{QStringLiteral("seen"), QStringLiteral("2024")}}}));
    // The text entry is dropped, but the empty object is a valid record with every field at its
    // default, so two remain.
    ASSERT_EQ(progress().sessions.size(), 2);
    // detail and accuracy are left out here because their stored values had the wrong type and
    // fall back to the defaults.
    PracticeEntry first;
    first.date = QStringLiteral("2024-05-01T10:00:00.000Z");
    first.kind = QStringLiteral("trilha");
    first.wpm = 18;
    first.chars = 12;
    first.seconds = 60;
    first.extra = {{QStringLiteral("device"), QStringLiteral("paddle")}};
    EXPECT_EQ(progress().sessions.at(0), first);
    EXPECT_EQ(progress().sessions.at(1), PracticeEntry());
    EXPECT_EQ(progress().seconds, 75);
    EXPECT_EQ(progress().extra, (QJsonObject{{QStringLiteral("version"), 2}}));

    // Unknown fields at every level are written back, and what was written loads the same.
    recordChar(*store_, QStringLiteral("K"), true, Direction::Rx);
    const QJsonObject written = QJsonDocument::fromJson(*rawValue(dbPath(), key)).object();
    EXPECT_EQ(written.value(QStringLiteral("version")), 2);
    EXPECT_EQ(written[QStringLiteral("chars")][QStringLiteral("K")][QStringLiteral("hue")], 5);
    EXPECT_EQ(written[QStringLiteral("items")][QStringLiteral("s1")][QStringLiteral("CQ")]
                     [QStringLiteral("seen")],
              QStringLiteral("2024"));
    EXPECT_EQ(written[QStringLiteral("sessions")][0][QStringLiteral("device")],
              QStringLiteral("paddle"));
    // Copied first, because reloaded() replaces the store that progress() refers to.
    const Progress current = progress();
    EXPECT_EQ(reloaded(), current);
}

TEST_F(ProgressTest, TopLevelFieldsOfTheWrongTypeTakeTheirDefaults) {
    // The text "75" is not converted to a number. Only keep is unknown, so it alone ends up among
    // the extra fields.
    storage_->set(key, R"({"chars":[],"items":"none","sessions":{},"seconds":"75","keep":[1]})");
    store_ = makeProgressStore(*storage_);
    Progress expected;
    expected.extra = {{QStringLiteral("keep"), QJsonArray{1}}};
    EXPECT_EQ(progress(), expected);
}

TEST_F(ProgressTest, TextThatIsNotJsonLoadsAsTheDefaultsAndIsReplacedOnTheNextChange) {
    storage_->set(key, "\x01\x02 binary");
    store_ = makeProgressStore(*storage_);
    // The unreadable text gives the shared defaults record itself, just as an absent key does.
    EXPECT_EQ(store_->get(), defaultProgress());
    recordItem(*store_, QStringLiteral("s1"), QStringLiteral("K"), Direction::Rx, true);
    // Only the new item is in the file; nothing of the old text is left.
    EXPECT_EQ(
        *rawValue(dbPath(), key),
        QByteArray(R"({"chars":{},"items":{"s1":{"K":{"rx":1,"tx":0,"rxMiss":0,"txMiss":0}}},)"
                   R"("sessions":[],"seconds":0})"));
}

TEST_F(ProgressTest, CountersLoadedAtTheirLimitStayThere) {
    // 2147483647 is the largest int. One more step would overflow, which is undefined behaviour
    // for a signed number in C++.
    storage_->set(
        key, R"({"chars":{"K":{"rxOk":2147483647,"rxTotal":2147483647,"txOk":0,)"
             R"("txTotal":2147483647,"recent":[]}},)"
             R"("items":{"s1":{"K":{"rx":2147483647,"tx":0,"rxMiss":2147483647,"txMiss":0}}}})");
    store_ = makeProgressStore(*storage_);
    recordChar(*store_, QStringLiteral("K"), true, Direction::Rx);
    recordChar(*store_, QStringLiteral("K"), false, Direction::Tx);
    recordItem(*store_, QStringLiteral("s1"), QStringLiteral("K"), Direction::Rx, true);
    recordItem(*store_, QStringLiteral("s1"), QStringLiteral("K"), Direction::Rx, false);
    constexpr int max = std::numeric_limits<int>::max();
    // A right Rx outcome would raise rxOk and rxTotal, a wrong Tx one txTotal. All three stay at
    // the limit, while recent still takes both outcomes.
    EXPECT_EQ(progress().chars.value(QStringLiteral("K")),
              (CharStats{max, max, 0, max, {1, 0}, {}}));
    EXPECT_EQ(itemStats(progress(), QStringLiteral("s1"), QStringLiteral("K")),
              (ItemStats{max, 0, max, 0, {}}));
}

TEST(PracticeDate, IsIsoUtcWithMilliseconds) {
    // Three hours behind UTC, so 21:05 on the 9th becomes 00:05 on the 10th and the date must move
    // as well. The 42 milliseconds must be padded to 042.
    const QDateTime moment(QDate(2024, 3, 9), QTime(21, 5, 7, 42), QTimeZone(-3 * 3600));
    EXPECT_EQ(practiceDate(moment), QStringLiteral("2024-03-10T00:05:07.042Z"));
}

} // namespace
} // namespace tonikey::state
