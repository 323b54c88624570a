// The game flow against the 60 Hz frame budget (16.67 ms): a steady frame of the game scene while a
// level is played (it must allocate nothing), and the cost of ending a level and preparing and starting
// the next one, which happens inside one frame when the player presses play.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/AllocationCounter.h"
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

void SteadyFrameWhilePlaying(benchmark::State& state) {
    GameScene game;
    long long before = loom::bench::gAllocations.load();
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) game.session->Frame();
    double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    double n = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(loom::bench::gAllocations.load() - before) / n;
    state.counters["frame_budget_fraction"] = us / n / kFrameBudgetUs;
}
BENCHMARK(SteadyFrameWhilePlaying)->Unit(benchmark::kMicrosecond);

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

