// Replacing a level against the 60 Hz frame budget (16.67 ms), as the frame that starts a level does it:
// the last level taken down (its objects destroyed), the spawner's choice, the template clone (every
// prop's Awake and OnEnable), the level-spawned event with the obstacles' set-ups, the finish platform's
// move, the props' first-frame set-ups (yarn colours, side choices, overhead heights), and the physics
// step that brings the new level into the world. One figure per shipped template, in microseconds, and
// the same as a share of a frame; `objects` is the scene one level makes, not a pile.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "game/flow/GameMotor.h"
#include "game/flow/LevelData.h"
#include "game/flow/LevelManager.h"
#include "game/level/LevelSpawner.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/data/AssetDatabase.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/storage/KeyValueStore.h"

namespace loomline {
namespace {

constexpr double kFrameBudgetUs = 16666.7;
constexpr int kTemplates = 12;

struct LevelScene {
    loom::Scene scene{"Game"};
    loom::Engine engine{scene};
    loom::PhysicsWorld physics{engine};
    LevelSpawner* spawner = nullptr;
    LevelManager* manager = nullptr;

    LevelScene() {
        loom::Scene::SetActive(&scene);
        scene.CreateGameObject("GameMotor")->AddComponent<GameMotor>();
        manager = scene.CreateGameObject("LevelManager")->AddComponent<LevelManager>();
        manager->trLevelEnvironmentHolder = scene.CreateGameObject("Environment")->transform();
        manager->trLevelPlatformHolder = scene.CreateGameObject("Platform")->transform();
        manager->trLevelDestructiblesHolder = scene.CreateGameObject("Destructibles")->transform();
        manager->clothColors = {loom::Color32(240, 80, 90, 255), loom::Color32(90, 200, 120, 255)};
        spawner = scene.CreateGameObject("LevelSpawner")->AddComponent<LevelSpawner>();
        auto& db = loom::AssetDatabase::Main();
        for (int i = 1; i <= kTemplates; ++i) {
            const std::string path = "levels/Level" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".json";
            spawner->preBuiltTemplates.emplace_back(db.LoadTemplate(path));
        }
        spawner->finishPlatform = loom::Instantiate(*db.LoadTemplate("prefabs/level/FinishPlatform.json"))->transform();
        manager->datas->nLevelNumber = 1;
    }
    ~LevelScene() { loom::Scene::SetActive(nullptr); }

    // Takes the built level down as the game does before the next one (the level, its doors' effects and
    // the character, under their holders), so every build starts from the same scene.
    void Clear() {
        for (loom::Transform* holder : {manager->trLevelEnvironmentHolder.get(), manager->trLevelDestructiblesHolder.get(),
                                        manager->trLevelPlatformHolder.get()})
            for (loom::Transform* child : holder->children()) loom::Destroy(child->gameObject());
        scene.FlushDestroys();
    }
};

void BuildLevel(benchmark::State& state) {
    loom::Log::SetConsole(loom::Log::ConsoleMode::Silent);
    loom::AssetDatabase::SetMain(std::make_unique<loom::AssetDatabase>(std::string(LOOM_SOURCE_DIR) + "/assets"));
    LevelScene level;
    const int index = static_cast<int>(state.range(0));
    // A pending level replays its template: every build below takes the same one.
    auto& store = loom::KeyValueStore::Main();
    store.SetInt("level1Before", index);
    store.SetInt("lastLevelNotCompleted", 0);
    constexpr float kStep = 0.02f;
    // One build before the clock starts, so every timed one replaces a level.
    level.spawner->SpawnLevel();
    level.scene.RunStarts();
    level.physics.Step(kStep);
    std::size_t objects = level.scene.objectCount();
    double us = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        level.Clear();
        level.spawner->SpawnLevel();
        level.scene.RunStarts();
        level.physics.Step(kStep);
        us += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        loom::Log::ClearRecord();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["build_us"] = us / n;
    state.counters["frame_budget_fraction"] = us / n / kFrameBudgetUs;
}
BENCHMARK(BuildLevel)->DenseRange(0, kTemplates - 1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace loomline

