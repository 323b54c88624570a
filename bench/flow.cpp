// The game flow against the 60 Hz frame budget (16.67 ms): a frame of the game scene while the bot plays
// and the character runs, and the cost of ending a level and preparing and starting the next one, which
// happens inside one frame when the player presses play.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/AllocationCounter.h"
#include "bench/support/BotSession.h"
#include "game/flow/GameMotor.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "tests/support/GameRun.h"

namespace loomline {
namespace {

constexpr double kFrameBudgetUs = 16666.7;

// The game scene through the program's session (every game system, a store in memory), a few frames in.
struct GameScene {
    GameScene() {
        loom::Log::SetConsole(loom::Log::ConsoleMode::Silent);
        session = testing::QuietGameSession(haptics, analytics);
        session->engine().RunFrames(3);
    }
    testing::QuietHaptics haptics;
    testing::QuietAnalytics analytics;
    std::unique_ptr<GameSession> session;
};

// One frame while the character runs with the bot's touches, level after level: the frames between (the
// finish, the next level's build and the wait for the first touch) run untimed. `allocs_per_frame`
// counts every heap block of the timed frames, eventful ones (a yarn ball, a hit) included.
void FrameWhilePlaying(benchmark::State& state) {
    bench::BotSession s;
    long long allocs = 0;
    double us = 0;
    for (auto _ : state) {
        while (!bench::BotSession::Playing()) {
            s.Frame();
            if (loom::Log::Record().size() > 100000) loom::Log::ClearRecord();
        }
        const long long before = loom::bench::gAllocations.load();
        const auto start = std::chrono::steady_clock::now();
        s.Frame();
        const double frame = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocs += loom::bench::gAllocations.load() - before;
        us += frame * 1e6;
        state.SetIterationTime(frame);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / n;
    state.counters["frame_budget_fraction"] = us / n / kFrameBudgetUs;
    state.counters["runs_finished"] = s.finished;
    loom::Log::ClearRecord();
}
BENCHMARK(FrameWhilePlaying)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);

// A failed level and the play button: failure sequence, finish, statistics, a new preparation and start.
void FailAndStartAgain(benchmark::State& state) {
    GameScene game;
    long long before = loom::bench::gAllocations.load();
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        LevelManager::Instance->controller->FailLevel();
        GameMotor::Instance->StartGameInstantly(false);
        game.session->Frame();
        loom::Log::ClearRecord();
    }
    double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    double n = static_cast<double>(state.iterations());
    state.counters["allocs_per_cycle"] = static_cast<double>(loom::bench::gAllocations.load() - before) / n;
    state.counters["frame_budget_fraction"] = us / n / kFrameBudgetUs;
}
BENCHMARK(FailAndStartAgain)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace loomline

