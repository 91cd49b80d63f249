/*
 * Checks how long a listener stays in a ListenerList: as long as the Subscription returned by
 * add(), which may be moved, reassigned, reset during a dispatch or kept longer than the list
 * itself.
 */
#include "base/listener_list.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tonikey::base {
namespace {

TEST(Subscription, EndsWhenItGoesOutOfScopeAndMovesWithoutEnding) {
    ListenerList<int> list;
    std::vector<std::string> calls;
    Subscription kept;
    {
        Subscription scoped =
            list.add([&](int v) { calls.push_back("scoped " + std::to_string(v)); });
        Subscription moved =
            list.add([&](int v) { calls.push_back("moved " + std::to_string(v)); });
        list.notify(1);
        kept = std::move(moved); // the moved-from one ends nothing when it goes
    }
    list.notify(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"scoped 1", "moved 1", "moved 2"}));
    EXPECT_EQ(list.size(), 1u);

    // add() runs before the assignment ends the old subscription, so the list briefly holds both
    // listeners.
    kept = list.add([&](int v) { calls.push_back("new " + std::to_string(v)); });
    list.notify(3);
    EXPECT_EQ(calls.back(), "new 3") << "assigning over a subscription ends the old one";
    EXPECT_EQ(list.size(), 1u);
}

// A screen closing on a message: its owner, and with it its subscription, goes away while that
// message is being dispatched.
TEST(Subscription, EndedDuringADispatchIsNotCalledAgain) {
    ListenerList<> list;
    struct Owner {
        Subscription subscription;
    };
    // An optional lets the first listener destroy the owner while notify() is still running.
    auto owner = std::make_optional<Owner>();
    std::vector<std::string> calls;
    Subscription closer = list.add([&] {
        calls.push_back("closer");
        owner.reset();
    });
    owner->subscription = list.add([&] { calls.push_back("owner"); });
    Subscription self;
    // Declared first and assigned afterwards, so that the lambda can capture it by reference.
    self = list.add([&] {
        calls.push_back("self");
        self.reset(); // ends itself while it runs
    });

    list.notify();
    list.notify();
    // The owner, next in line, is already skipped in the first round; the second reaches only the
    // closer.
    EXPECT_EQ(calls, (std::vector<std::string>{"closer", "self", "closer"}));
    EXPECT_EQ(list.size(), 1u);
}

TEST(Subscription, OutlivesItsListAndEndsOnlyOnce) {
    int calls = 0;
    Subscription subscription;
    {
        ListenerList<> list;
        subscription = list.add([&] { ++calls; });
        list.notify();
    }
    // The list is gone by now, so ending the subscription must not touch it.
    subscription.reset();
    subscription.reset();
    EXPECT_FALSE(subscription);
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace tonikey::base
