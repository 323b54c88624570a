// GameMotor: every operation writes its line, then its guard decides; the events of each transition in
// order; the level seed kept while a level is retried.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "FlowFixture.h"
#include "platform/core/Application.h"
#include "platform/core/Random.h"

namespace loomline::testing {
namespace {

using S = GameState;

// One operation tried from one state. An empty events list together with to equal to from
// describes a call that the guard turns down.
struct OperationCase {
    const char* name;
    S from;
    // Receives the motor as an argument because the table is built before any test has created
    // one.
    std::function<void(GameMotor&)> call;
    // Compared with the first line in the log. The lines that SetState adds during the transition
    // come after it and are not checked here.
    const char* logLine;
    S to;
    std::vector<std::string> events;
};

// GoogleTest finds this overload by argument lookup and prints the case name on a failure instead
// of the raw bytes of the struct.
void PrintTo(const OperationCase& c, std::ostream* os) { *os << c.name; }

// Must stay above kOperationCases, which copies it: within one source file such objects are
// initialised in the order they are defined.
const std::vector<std::string> kPrepareEvents = {
    "OnStateChange(FINISHED, PREPARING_NEW_GAME)", "OnPrepareNewGame(false)",
    "OnStateChange(PREPARING_NEW_GAME, READY_TO_RUN)", "OnReadyToRun"};

// The rows pair refused calls with accepted ones. One call can run through several states:
// PrepareNewGame from FINISHED passes PREPARING_NEW_GAME and ends in READY_TO_RUN, four events in
// all. StartGameInstantly skips that part when the motor is already READY_TO_RUN. FinishGame is
// accepted even from NONE, while a second finish changes nothing. SetState has no such guard and
// announces PLAYING to PLAYING as well.
const OperationCase kOperationCases[] = {
    {"PrepareWhileReady", S::READY_TO_RUN, [](GameMotor& m) { m.PrepareNewGame(false); },
     "<color='cyan'>GameMotor.PrepareNewGame</color>", S::READY_TO_RUN, {}},
    {"PrepareAfterFinish", S::FINISHED, [](GameMotor& m) { m.PrepareNewGame(false); },
     "<color='cyan'>GameMotor.PrepareNewGame</color>", S::READY_TO_RUN, kPrepareEvents},
    {"StartWhilePlaying", S::PLAYING, [](GameMotor& m) { m.StartGame(); },
     "<color='cyan'>GameMotor.StartGame</color>", S::PLAYING, {}},
    {"StartWhileReady", S::READY_TO_RUN, [](GameMotor& m) { m.StartGame(); },
     "<color='cyan'>GameMotor.StartGame</color>", S::PLAYING,
     {"OnStateChange(READY_TO_RUN, STARTING_TO_RUN)", "OnStartGame", "OnStateChange(STARTING_TO_RUN, PLAYING)"}},
    {"InstantlyWhileReadyStartsWithoutPreparing", S::READY_TO_RUN, [](GameMotor& m) { m.StartGameInstantly(false); },
     "<color='cyan'>GameMotor.StartGameInstantly</color>", S::PLAYING,
     {"OnStateChange(READY_TO_RUN, STARTING_TO_RUN)", "OnStartGame", "OnStateChange(STARTING_TO_RUN, PLAYING)"}},
    {"InstantlyAfterFinish", S::FINISHED, [](GameMotor& m) { m.StartGameInstantly(false); },
     "<color='cyan'>GameMotor.StartGameInstantly</color>", S::PLAYING,
     {"OnStateChange(FINISHED, PREPARING_NEW_GAME)", "OnPrepareNewGame(false)",
      "OnStateChange(PREPARING_NEW_GAME, READY_TO_RUN)", "OnReadyToRun",
      "OnStateChange(READY_TO_RUN, STARTING_TO_RUN)", "OnStartGame", "OnStateChange(STARTING_TO_RUN, PLAYING)"}},
    {"PauseWhileReady", S::READY_TO_RUN, [](GameMotor& m) { m.PauseGame(); },
     "<color='cyan'>GameMotor.PauseGame</color>", S::READY_TO_RUN, {}},
    {"PauseWhilePaused", S::PAUSED, [](GameMotor& m) { m.PauseGame(); },
     "<color='cyan'>GameMotor.PauseGame</color>", S::PAUSED, {}},
    {"PauseWhilePlaying", S::PLAYING, [](GameMotor& m) { m.PauseGame(); },
     "<color='cyan'>GameMotor.PauseGame</color>", S::PAUSED, {"OnStateChange(PLAYING, PAUSED)"}},
    {"PauseInTutorial", S::PLAYING_TUTORIAL, [](GameMotor& m) { m.PauseGame(); },
     "<color='cyan'>GameMotor.PauseGame</color>", S::PAUSED, {"OnStateChange(PLAYING_TUTORIAL, PAUSED)"}},
    {"ResumeWhilePlaying", S::PLAYING, [](GameMotor& m) { m.ResumeGame(); },
     "<color='cyan'>GameMotor.ResumeGame</color>", S::PLAYING, {}},
    {"ResumeWhilePaused", S::PAUSED, [](GameMotor& m) { m.ResumeGame(); },
     "<color='cyan'>GameMotor.ResumeGame</color>", S::PLAYING,
     {"OnStateChange(PAUSED, RESUMING)", "OnStateChange(RESUMING, PLAYING)"}},
    {"FinishTwice", S::FINISHED, [](GameMotor& m) { m.FinishGame(true); },
     "<color='cyan'>GameMotor.FinishGame</color>", S::FINISHED, {}},
    {"FinishFromNone", S::NONE, [](GameMotor& m) { m.FinishGame(true); },
     "<color='cyan'>GameMotor.FinishGame</color>", S::FINISHED,
     {"OnStateChange(NONE, FINISHED)", "OnFinishGame(true)"}},
    {"FinishWhileReady", S::READY_TO_RUN, [](GameMotor& m) { m.FinishGame(false); },
     "<color='cyan'>GameMotor.FinishGame</color>", S::FINISHED,
     {"OnStateChange(READY_TO_RUN, FINISHED)", "OnFinishGame(false)"}},
    {"ExitWithoutPreparing", S::PLAYING, [](GameMotor& m) { m.ExitGame(false); },
     "<color='cyan'>GameMotor.ExitGame</color>", S::NONE, {"OnStateChange(PLAYING, NONE)", "OnExitGame"}},
    {"ExitAndPrepare", S::PAUSED, [](GameMotor& m) { m.ExitGame(true); },
     "<color='cyan'>GameMotor.ExitGame</color>", S::READY_TO_RUN,
     {"OnStateChange(PAUSED, NONE)", "OnExitGame", "OnStateChange(NONE, PREPARING_NEW_GAME)",
      "OnPrepareNewGame(false)", "OnStateChange(PREPARING_NEW_GAME, READY_TO_RUN)", "OnReadyToRun"}},
    {"SetStateToTheSameState", S::PLAYING, [](GameMotor& m) { m.SetState(S::PLAYING); },
     "<color='white'>GameMotor.SetState</color>: PLAYING", S::PLAYING, {"OnStateChange(PLAYING, PLAYING)"}},
};

class GameMotorOperation : public FlowTest, public ::testing::WithParamInterface<OperationCase> {};

TEST_P(GameMotorOperation, WritesItsLineThenMovesOnlyWhenItsGuardAllows) {
    const OperationCase& c = GetParam();
    // The LevelManager is left out because its reactions would add entries of their own, and the
    // trace is compared as a whole.
    Build({.levelManager = false});
    // Forces the starting state directly, whatever the guards would say. This leaves a log line
    // and an event behind, which is why the trace and the log are cleared before the call under
    // test.
    motor->SetState(c.from);
    gTrace.clear();
    loom::Log::ClearRecord();

    c.call(*motor);

    // Has to be an ASSERT: front() on an empty record would be undefined behaviour.
    ASSERT_FALSE(loom::Log::Record().empty());
    EXPECT_EQ(loom::Log::Record().front().text, c.logLine);
    EXPECT_EQ(motor->gameState, c.to);
    EXPECT_EQ(gTrace, c.events);
}

// The case names become part of the test names, so GoogleTest needs them unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Guards, GameMotorOperation, ::testing::ValuesIn(kOperationCases),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(FlowTest, IsPlayingOnlyInThePlayingStates) {
    Build({.levelManager = false});
    // Walks the numeric values 0 to 12 and prints the enumerator name on a mismatch. A state added
    // beyond 12 needs the bound raised to be covered.
    for (int n = 0; n <= 12; ++n) {
        auto s = static_cast<GameState>(n);
        motor->SetState(s);
        EXPECT_EQ(motor->IsPlaying(), s == S::PLAYING || s == S::PLAYING_TUTORIAL) << ToString(s);
    }
}

TEST_F(FlowTest, SetStateLogsTheEnumeratorNames) {
    Build({.levelManager = false});
    loom::Log::ClearRecord();
    motor->SetState(S::REVIVEING);
    motor->SetState(S::READY_TO_RUN);
    motor->SetState(S::FINISHED_WAITING_USER_ACTION);
    // The size check fixes one line per SetState call, and it guards the three index accesses
    // below. Lines written by Build were cleared beforehand.
    ASSERT_EQ(loom::Log::Record().size(), 3u);
    EXPECT_EQ(loom::Log::Record()[0].text, "<color='white'>GameMotor.SetState</color>: REVIVEING");
    EXPECT_EQ(loom::Log::Record()[1].text, "<color='white'>GameMotor.SetState</color>: READY_TO_RUN");
    EXPECT_EQ(loom::Log::Record()[2].text, "<color='white'>GameMotor.SetState</color>: FINISHED_WAITING_USER_ACTION");
}

TEST_F(FlowTest, FirstFrameSetsTheTargetFrameRate) {
    // The setting is global, so a value of 60 left by an earlier test could satisfy the check; -1
    // rules that out.
    loom::Application::setTargetFrameRate(-1);
    Build({.levelManager = false});
    FirstFrame();
    EXPECT_EQ(loom::Application::targetFrameRate(), 60);
}

// ---- the level seed ------------------------------------------------------------------------------------

struct SeedCase {
    const char* name;
    int maxFinished;          // stored "Stats_MaxFinishedLevel"
    std::optional<int> seed;  // stored "seed", absent when empty
    bool seeded;              // the generator is re-seeded and two lines written
    // Compared only when seeded is true; the 0 in the other rows is a filler.
    int applied;
    // Empty means that the "seed" key must not exist afterwards, which is different from holding
    // 0.
    std::optional<int> storedAfter;
};

void PrintTo(const SeedCase& c, std::ostream* os) { *os << c.name; }

// The table entry is seeds[maxFinished], so with {11, 22, 33} a maximum of 1 gives 22. A stored
// seed other than 0 wins over it, so 99 stays 99, while a stored 0 lets the entry 33 through. A
// maximum of 3 is past the last index, 2: nothing is seeded then, and even a stored 5 is neither
// used nor changed.
const SeedCase kSeedCases[] = {
    {"FreshInstallTakesTheFirstEntry", 0, std::nullopt, true, 11, 11},
    {"NextLevelTakesItsOwnEntry", 1, std::nullopt, true, 22, 22},
    {"StoredZeroCountsAsAbsent", 2, 0, true, 33, 33},
    {"RetryKeepsTheStoredSeed", 1, 99, true, 99, 99},
    {"BeyondTheTableSeedsNothing", 3, std::nullopt, false, 0, std::nullopt},
    {"BeyondTheTableLeavesTheStoredSeed", 3, 5, false, 0, 5},
};

class GameMotorSeed : public FlowTest, public ::testing::WithParamInterface<SeedCase> {};

TEST_P(GameMotorSeed, ComesFromTheTableOnceAndStaysWhileTheLevelIsRetried) {
    const SeedCase& c = GetParam();
    // The progress and the seed are stored before Build so that the scene starts up with them in
    // place.
    store.SetInt("Stats_MaxFinishedLevel", c.maxFinished);
    if (c.seed) store.SetInt("seed", *c.seed);
    Build({.seeds = {11, 22, 33}});
    // Set after Build so that nothing done during the start-up can hide it. In the unseeded rows
    // the same -7 must still be there at the end.
    loom::Random::InitState(-7);  // a state the level seed must replace
    loom::Log::ClearRecord();

    // Called without FirstFrame, which would itself start a run and so choose and store a seed
    // before the log was cleared.
    motor->StartGameInstantly(false);

    std::size_t rnd = loom::Log::Find("rnd SEED:   ");
    if (c.seeded) {
        ASSERT_NE(rnd, static_cast<std::size_t>(-1));
        EXPECT_EQ(loom::Log::Record()[rnd].text, fmt::format("rnd SEED:   {}", c.applied));
        // The two lines must directly follow each other, the second at the index after the first.
        EXPECT_EQ(loom::Log::Record()[rnd + 1].text, fmt::format("SEED:   {}", c.applied));
        // seed() still gives the starting value although the preparation has drawn numbers from
        // the generator since.
        EXPECT_EQ(loom::Random::seed(), c.applied);
    } else {
        EXPECT_EQ(rnd, static_cast<std::size_t>(-1));
        EXPECT_EQ(loom::Log::Find("SEED:   "), static_cast<std::size_t>(-1));
        EXPECT_EQ(loom::Random::seed(), -7);
    }
    // Presence and value are checked apart, so a key that is absent is not mistaken for one with
    // an unexpected number.
    EXPECT_EQ(store.HasKey("seed"), c.storedAfter.has_value());
    if (c.storedAfter) {
        EXPECT_EQ(store.GetInt("seed", -1), *c.storedAfter);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, GameMotorSeed, ::testing::ValuesIn(kSeedCases),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(FlowTest, ExitAndPrepareChoosesNoSeed) {
    Build();
    // Starts level 1, which stores 11 as its seed. The final check expects exactly that value to
    // be untouched.
    FirstFrame();
    loom::Log::ClearRecord();
    // This path prepares through PrepareNewGame and not through StartGameInstantly, the operation
    // that picks the seed, so no SEED line may appear.
    motor->ExitGame(true);
    EXPECT_EQ(motor->gameState, S::READY_TO_RUN);
    EXPECT_EQ(loom::Log::Find("SEED:"), static_cast<std::size_t>(-1));
    EXPECT_EQ(store.GetInt("seed", -1), 11);
}

}  // namespace
}  // namespace loomline::testing
