// Multicast events: order, member binding, snapshot at raise, nested raises, and the subscriptions that
// keep a handler in an event for as long as its subscriber holds them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"

namespace loom {
namespace {

// Handlers write to one shared log, and each test compares that log with the exact calls it
// expects. Entries read "id:value", so one comparison covers which handlers ran, with what value
// and in what order. The fixture gives each test a fresh event, three listeners and a
// Subscriptions group. The log is global because the free function has no object to write through.
// A handler stays in the event only while its Subscription is held, so the tests must store what
// Add returns.
std::vector<std::string> gLog;

struct Listener {
    std::string id;
    Event<int>* event = nullptr;
    Listener* other = nullptr;
    Subscription otherSub;  // what AddOtherDuringRaise made, or what RemoveOtherDuringRaise ends
    void OnValue(int v) { gLog.push_back(id + ":" + std::to_string(v)); }
    void AddOtherDuringRaise(int v) {
        OnValue(v);
        // The result goes into a field because a local Subscription would end at the closing brace
        // and take the new handler out again.
        otherSub = event->Add(other, &Listener::OnValue);
    }
    void RemoveOtherDuringRaise(int v) {
        OnValue(v);
        otherSub.Reset();
    }
    void RaiseAgainOnce(int v) {
        OnValue(v);
        // The test for 1 ends the recursion: a raise of 1 raises 2, and the handler called with 2
        // only logs. With any other value event is not touched and may stay null.
        if (v == 1) event->Raise(2);
    }
};

void FreeHandler(int v) { gLog.push_back("free:" + std::to_string(v)); }

// A subscriber that holds its subscription as a member, as the game's components do.
struct Member {
    std::string id;
    Subscription sub;
    // The event is given this object's address, so a Member has to stay where it was built while
    // subscribed; the test below keeps each one in a unique_ptr.
    Member(std::string name, Event<int>& ev) : id(std::move(name)) { sub = ev.Add(this, &Member::OnValue); }
    void OnValue(int v) { gLog.push_back(id + ":" + std::to_string(v)); }
};

class EventTest : public ::testing::Test {
protected:
    void SetUp() override { gLog.clear(); }
    // Declared before the listeners and the group, so it is destroyed after them: subscriptions
    // they still hold end while the event exists.
    Event<int> ev;
    Listener a{"a"}, b{"b"}, c{"c"};
    Subscriptions subs;
};

TEST_F(EventTest, HandlersRunInSubscriptionOrder) {
    subs += ev.Add(&b, &Listener::OnValue);
    subs += ev.Add(FreeHandler);
    subs += ev.Add(&a, &Listener::OnValue);
    ev.Raise(7);
    EXPECT_EQ(gLog, (std::vector<std::string>{"b:7", "free:7", "a:7"}));
}

TEST_F(EventTest, ResettingASubscriptionRemovesOnlyItsOwnHandler) {
    Subscription first = ev.Add(&a, &Listener::OnValue);
    subs += ev.Add(&b, &Listener::OnValue);
    // The same object with another method. Raised with 5 this handler only logs, so a:5 shows that
    // it survived the reset of a's other handler.
    subs += ev.Add(&a, &Listener::RaiseAgainOnce);
    first.Reset();
    EXPECT_FALSE(first.Active());
    first.Reset();  // twice: nothing more happens
    ev.Raise(5);
    EXPECT_EQ(gLog, (std::vector<std::string>{"b:5", "a:5"}));
    // Contains looks for the pair of object and method: a is still subscribed through
    // RaiseAgainOnce, but not through OnValue.
    EXPECT_FALSE(ev.Contains(&a, &Listener::OnValue));
}

TEST_F(EventTest, RaiseWithoutHandlersDoesNothing) {
    ev.Raise(1);
    EXPECT_FALSE(ev.HasHandlers());
    EXPECT_TRUE(gLog.empty());
}

TEST_F(EventTest, AddDuringRaiseWaitsForTheNextRaise) {
    a.event = &ev;
    a.other = &b;
    Subscription adder = ev.Add(&a, &Listener::AddOtherDuringRaise);
    ev.Raise(1);
    EXPECT_EQ(gLog, (std::vector<std::string>{"a:1"}));
    gLog.clear();
    // Without this the second raise would call a again, which would log a:2 and subscribe b anew.
    adder.Reset();
    ev.Raise(2);
    EXPECT_EQ(gLog, (std::vector<std::string>{"b:2"}));
}

TEST_F(EventTest, RemovedDuringRaiseIsStillCalledByThatRaise) {
    a.event = &ev;
    // a has to be subscribed before b: b's handler is then removed before its turn comes, and the
    // raise calls it all the same.
    subs += ev.Add(&a, &Listener::RemoveOtherDuringRaise);
    a.otherSub = ev.Add(&b, &Listener::OnValue);
    ev.Raise(1);
    EXPECT_EQ(gLog, (std::vector<std::string>{"a:1", "b:1"}));
    gLog.clear();
    ev.Raise(2);
    EXPECT_EQ(gLog, (std::vector<std::string>{"a:2"}));
}

TEST_F(EventTest, NestedRaiseRunsInsideTheOuterOne) {
    a.event = &ev;
    subs += ev.Add(&a, &Listener::RaiseAgainOnce);
    subs += ev.Add(&b, &Listener::OnValue);
    ev.Raise(1);
    // The raise of 1 logs a:1, then a raises 2, which runs through both handlers (a:2, b:2) before
    // the outer raise goes on to b:1.
    EXPECT_EQ(gLog, (std::vector<std::string>{"a:1", "a:2", "b:2", "b:1"}));
}

TEST_F(EventTest, IdenticalSubscriptionsAreEachTheirOwn) {
    Subscription one = ev.Add(&a, &Listener::OnValue);
    Subscription two = ev.Add(&a, &Listener::OnValue);
    one.Reset();
    ev.Raise(3);
    EXPECT_EQ(gLog, (std::vector<std::string>{"a:3"}));
    gLog.clear();
    two.Reset();
    ev.Raise(4);
    EXPECT_TRUE(gLog.empty());
}

// The point of holding subscriptions: a subscriber that goes takes its handler with it, and the others
// keep their order.
TEST_F(EventTest, ADestroyedSubscriberIsNoLongerCalledAndTheOthersKeepTheirOrder) {
    auto first = std::make_unique<Member>("first", ev);
    auto middle = std::make_unique<Member>("middle", ev);
    auto last = std::make_unique<Member>("last", ev);
    ev.Raise(1);
    middle.reset();
    ev.Raise(2);
    // Subscribed while first is still there, so the next removal happens at the front with two
    // handlers behind it.
    auto later = std::make_unique<Member>("later", ev);
    first.reset();
    ev.Raise(3);
    EXPECT_EQ(gLog, (std::vector<std::string>{"first:1", "middle:1", "last:1", "first:2", "last:2", "last:3",
                                              "later:3"}));
    EXPECT_EQ(ev.Count(), 2u);
}

TEST_F(EventTest, AMovedSubscriptionStillEndsItsHandlerOnce) {
    Subscription moved;
    {
        Subscription made = ev.Add(&a, &Listener::OnValue);
        moved = std::move(made);
        EXPECT_FALSE(made.Active());
    }  // the moved-from one goes: the handler stays
    ev.Raise(1);
    Subscription other = ev.Add(&b, &Listener::OnValue);
    // a's handler ends here and b's is now held by moved, so the raise of 2 logs b:2 alone.
    moved = std::move(other);  // taking another ends the one it held
    ev.Raise(2);
    EXPECT_EQ(gLog, (std::vector<std::string>{"a:1", "b:2"}));
}

TEST_F(EventTest, ASubscriptionMayOutliveItsEvent) {
    Subscription held;
    Subscriptions group;
    {
        Event<int> shortLived;
        held = shortLived.Add(&a, &Listener::OnValue);
        group += shortLived.Add(&b, &Listener::OnValue);
        EXPECT_TRUE(held.Active());
        shortLived.Raise(1);
    }
    EXPECT_FALSE(held.Active());
    // Both calls come after the event is gone and must do nothing.
    held.Reset();
    group.Clear();
    EXPECT_EQ(gLog, (std::vector<std::string>{"a:1", "b:1"}));
}

TEST_F(EventTest, ClearingAGroupEndsEveryHandlerItHolds) {
    subs += ev.Add(&a, &Listener::OnValue);
    // Subscribed between the two in the group but held apart from it, so Clear has to leave it in
    // place.
    Subscription kept = ev.Add(&b, &Listener::OnValue);
    subs += ev.Add(&c, &Listener::OnValue);
    subs.Clear();
    EXPECT_TRUE(subs.Empty());
    ev.Raise(6);
    EXPECT_EQ(gLog, (std::vector<std::string>{"b:6"}));
}

}  // namespace
}  // namespace loom
