// The game flow against the 60 Hz frame budget (16.67 ms): a steady frame of the game scene while a
// level is played (it must allocate nothing), and the cost of ending a level and preparing and starting
// the next one, which happens inside one frame when the player presses play.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/AllocationCounter.h"
#include "game/flow/GameMotor.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/SceneLoader.h"
#include "platform/storage/MemoryKeyValueStore.h"

namespace loomline {
namespace {

constexpr double kFrameBudgetUs = 16666.7;

struct GameScene {
    GameScene() {
        loom::Log::SetConsole(loom::Log::ConsoleMode::Silent);
        // The analytics event log goes to the data folder: keep it out of the working folder.
        loom::Application::setDataPath((std::filesystem::temp_directory_path() / "loom-bench-flow").string());
        loom::KeyValueStore::SetMain(&store);
        scene = loom::SceneLoader::Load(assets, "scenes/Game.json");
        engine = std::make_unique<loom::Engine>(*scene);
        engine->RunFrames(3);
    }
    ~GameScene() {
        engine.reset();
        scene.reset();
        loom::KeyValueStore::SetMain(nullptr);
    }
    loom::MemoryKeyValueStore store;
    loom::AssetDatabase assets{std::string(LOOM_SOURCE_DIR) + "/assets"};
    std::unique_ptr<loom::Scene> scene;
    std::unique_ptr<loom::Engine> engine;
};

void SteadyFrameWhilePlaying(benchmark::State& state) {
    GameScene game;
    long long before = loom::bench::gAllocations.load();
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) game.engine->RunFrame(1.0 / 60);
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
        game.engine->RunFrame(1.0 / 60);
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

