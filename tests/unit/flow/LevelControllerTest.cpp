// LevelController: a level ends once, whichever way; the completion's stored keys change before anyone
// hears of it; the plain raises keep working after the end.
#include <gtest/gtest.h>

#include "FlowFixture.h"

namespace loomline::testing {
namespace {

// Ends a level through the hub in each pairing of failure and completion and checks that the
// second ending is ignored until a new game is prepared. LevelHub builds the scene without a
// LevelManager, adds a LevelController of its own and records its two ending events in the shared
// trace. The completion handler also reads the store at that moment, which proves the keys were
// changed before the event was raised. Further tests cover the log lines and the raises that are
// not blocked by an ended level.
struct EndingCase {
    const char* name;
    bool firstIsFail;
    bool secondIsFail;
};

// GoogleTest finds this by overload and prints the case's name instead of its raw bytes when a
// test fails.
void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.name; }

const EndingCase kEndingCases[] = {
    {"FailThenComplete", true, false},
    {"CompleteThenFail", false, true},
    {"FailTwice", true, true},
    {"CompleteTwice", false, false},
};

// Only the hub and a probe: no LevelManager reactions in the way.
class LevelHub : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        // The probe is off because it reaches a hub through LevelManager, which is absent here;
        // the fixture subscribes to its own hub directly.
        Build({.levelManager = false, .probe = false});
        controller = scene->CreateGameObject("Hub")->AddComponent<LevelController>();
        LevelHub* self = this;
        heard_ += controller->OnLevelFailed.Add(self, &LevelHub::Failed);
        heard_ += controller->OnLevelCompleted.Add(self, &LevelHub::Completed);
    }
    void End(bool fail) { fail ? controller->FailLevel() : controller->CompleteLevel(); }

public:
    void Failed() { gTrace.push_back("failed"); }
    void Completed() {
        // The -1 default tells a missing seed apart from a stored 0, so seed=0 means that the
        // completion wrote it.
        gTrace.push_back(fmt::format("completed seed={} pending={}", store.GetInt("seed", -1),
                                     store.HasKey("lastLevelNotCompleted")));
    }

protected:
    LevelController* controller = nullptr;
    loom::Subscriptions heard_;  // what this fixture hears, until it goes
};

class LevelHubEnding : public LevelHub, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(LevelHubEnding, OnlyTheFirstEndingCountsUntilTheNextPreparation) {
    const EndingCase& c = GetParam();
    store.SetInt("seed", 42);
    store.SetInt("lastLevelNotCompleted", 0);

    End(c.firstIsFail);
    store.SetInt("seed", 42);  // so a second completion would show
    store.SetInt("lastLevelNotCompleted", 0);
    // Clearing the record after the first ending means that a line logged by the ignored one would
    // show.
    loom::Log::ClearRecord();
    End(c.secondIsFail);

    const std::string first = c.firstIsFail ? "failed" : "completed seed=0 pending=false";
    EXPECT_EQ(gTrace, std::vector<std::string>{first});
    EXPECT_TRUE(loom::Log::Record().empty());
    // Had the second completion run its course, the seed would be 0 again and the pending key
    // gone.
    EXPECT_EQ(store.GetInt("seed", -1), 42);
    EXPECT_TRUE(store.HasKey("lastLevelNotCompleted"));

    motor->PrepareNewGame(false);  // the hub hears the preparation and may end again
    gTrace.clear();
    End(c.secondIsFail);
    // Exactly one entry shows that the preparation reopened the level for one more ending.
    EXPECT_EQ(gTrace.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Endings, LevelHubEnding, ::testing::ValuesIn(kEndingCases),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(LevelHub, EndingsWriteTheirLines) {
    controller->FailLevel();
    // Without this preparation the completion below would be ignored as a second ending and would
    // not write its line.
    motor->PrepareNewGame(false);
    motor->SetState(GameState::PLAYING);
    controller->CompleteLevel();
    EXPECT_NE(loom::Log::Find("<color='purple'>LevelEventsManager OnLevelFailed</color>"), static_cast<std::size_t>(-1));
    EXPECT_NE(loom::Log::Find("<color='purple'>LevelEventsManager OnLevelCompleted</color>"),
              static_cast<std::size_t>(-1));
}

class Listener {
public:
    void Lower() { ++lower; }
    void Progress(float z) { lastProgress = z; }
    void Skewer(loom::Transform* t) { skewer = t; }
    int lower = 0;
    // Starts at a value the test does not send, so an event that never arrives cannot pass for one
    // that did.
    float lastProgress = -1;
    loom::Transform* skewer = nullptr;
};

TEST_F(LevelHub, PlainRaisesStillReachListenersAfterTheLevelEnded) {
    Listener l;
    // Declared after the listener, so it is destroyed first and the subscriptions are released
    // while the listener still exists.
    loom::Subscriptions heard;
    heard += controller->OnPlayerAtLowerFinish.Add(&l, &Listener::Lower);
    heard += controller->OnLevelProgressValueChanged.Add(&l, &Listener::Progress);
    heard += controller->OnPlayerPassedDoorsMiniSkewer.Add(&l, &Listener::Skewer);
    controller->CompleteLevel();
    ASSERT_TRUE(controller->IsLevelEnded());

    controller->PlayerAtLowerFinish();
    controller->ChangeLevelProgressValue(84.5f);
    controller->PlayerPassedDoorSkewerPack(controller->transform());

    EXPECT_EQ(l.lower, 1);
    EXPECT_EQ(l.lastProgress, 84.5f);
    EXPECT_EQ(l.skewer, controller->transform());
}

}  // namespace
}  // namespace loomline::testing
