// Multicast events: order, member binding, snapshot at raise, nested raises.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Event.h"

namespace loom {
namespace {

// Checks Event<int> by letting handlers append "name:value" to the shared gLog, so one list shows
// who was called, with which value and in what order. The fixture empties the log and builds a new
// event and three listeners for each test. Handlers that add, remove or raise work through the
// listener's event and other pointers, which start null, so a test sets the ones its handler uses
// before raising.
std::vector<std::string> gLog;

struct Listener {
    std::string id;
    Event<int>* event = nullptr;
    Listener* other = nullptr;
    void OnValue(int v) { gLog.push_back(id + ":" + std::to_string(v)); }
    void AddOtherDuringRaise(int v) {
        OnValue(v);
        event->Add(other, &Listener::OnValue);
    }
    void RemoveOtherDuringRaise(int v) {
        OnValue(v);
        event->Remove(other, &Listener::OnValue);
    }
    void RaiseAgainOnce(int v) {
        OnValue(v);
        // Only the value 1 raises again, and it passes 2, so the nesting stops after one level.
        if (v == 1) event->Raise(2);
    }
};

void FreeHandler(int v) { gLog.push_back("free:" + std::to_string(v)); }

class EventTest : public ::testing::Test {
protected:
    void SetUp() override { gLog.clear(); }
    Event<int> ev;
    Listener a{"a"}, b{"b"}, c{"c"};
};

TEST_F(EventTest, HandlersRunInSubscriptionOrder) {
    ev.Add(&b, &Listener::OnValue);
    ev.Add(FreeHandler);
    ev.Add(&a, &Listener::OnValue);
    ev.Raise(7);
    EXPECT_EQ(gLog, (std::vector<std::string>{"b:7", "free:7", "a:7"}));
}

TEST_F(EventTest, RemoveIdentifiesTheMethodAndObject) {
    ev.Add(&a, &Listener::OnValue);
    ev.Add(&b, &Listener::OnValue);
    // This handler logs as "a:5" too, but it is a different method, so the removal below leaves it
    // in place. As 5 is not 1, it never touches the null event pointer.
    ev.Add(&a, &Listener::RaiseAgainOnce);
    ev.Remove(&a, &Listener::OnValue);
    ev.Remove(&c, &Listener::OnValue);  // never added: nothing happens
    ev.Raise(5);
    EXPECT_EQ(gLog, (std::vector<std::string>{"b:5", "a:5"}));
}

TEST_F(EventTest, RaiseWithoutHandlersDoesNothing) {
    ev.Raise(1);
    EXPECT_FALSE(ev.HasHandlers());
    EXPECT_TRUE(gLog.empty());
}

TEST_F(EventTest, AddDuringRaiseWaitsForTheNextRaise) {
    a.event = &ev;
    a.other = &b;
    ev.Add(&a, &Listener::AddOtherDuringRaise);
    ev.Raise(1);
    EXPECT_EQ(gLog, (std::vector<std::string>{"a:1"}));
    gLog.clear();
    // Without this removal, a would log "a:2" and subscribe b a second time.
    ev.Remove(&a, &Listener::AddOtherDuringRaise);
    ev.Raise(2);
    EXPECT_EQ(gLog, (std::vector<std::string>{"b:2"}));
}

TEST_F(EventTest, RemovedDuringRaiseIsStillCalledByThatRaise) {
    a.event = &ev;
    a.other = &b;
    ev.Add(&a, &Listener::RemoveOtherDuringRaise);
    ev.Add(&b, &Listener::OnValue);
    ev.Raise(1);
    EXPECT_EQ(gLog, (std::vector<std::string>{"a:1", "b:1"}));
    gLog.clear();
    ev.Raise(2);
    EXPECT_EQ(gLog, (std::vector<std::string>{"a:2"}));
}

TEST_F(EventTest, NestedRaiseRunsInsideTheOuterOne) {
    a.event = &ev;
    ev.Add(&a, &Listener::RaiseAgainOnce);
    ev.Add(&b, &Listener::OnValue);
    ev.Raise(1);
    // The inner raise of 2 reaches both a and b before the outer raise goes on to b with 1.
    EXPECT_EQ(gLog, (std::vector<std::string>{"a:1", "a:2", "b:2", "b:1"}));
}

TEST_F(EventTest, DuplicateSubscriptionsAreRemovedOneAtATime) {
    ev.Add(&a, &Listener::OnValue);
    ev.Add(&a, &Listener::OnValue);
    ev.Remove(&a, &Listener::OnValue);
    ev.Raise(3);
    EXPECT_EQ(gLog, (std::vector<std::string>{"a:3"}));
}

}  // namespace
}  // namespace loom
