// GameRun: the real game scene played headless in this process, as the program's headless shape runs
// it — fixed 1/60 s frames, physics, particles, tweens and visibility, a save store in memory — with the
// bot as the only input. Tests read the bot's run summaries and the log record; the player bench keeps
// only the counts, so a long soak measures the game's own memory.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/bot/Bot.h"
#include "game/flow/GameSystems.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/SceneLoader.h"
#include "platform/input/Input.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/AnalyticsSink.h"
#include "platform/services/Haptics.h"
#include "platform/services/HapticsBackend.h"
#include "platform/storage/MemoryKeyValueStore.h"
#include "platform/tween/Tweens.h"

namespace loomline::testing {

// Whole runs vibrate nothing and report nowhere: no record grows, no file is written.
struct QuietHaptics final : loom::HapticsBackend {
    void PlayPreset(loom::HapticPreset, const loom::HapticOptions&) override {}
    void PlayContinuous(const loom::ContinuousHaptic&, const loom::HapticOptions&) override {}
    void StopContinuous(const loom::HapticOptions&) override {}
};
struct QuietAnalytics final : loom::AnalyticsSink {
    loom::AnalyticsResult Send(const loom::AnalyticsEvent&) override { return loom::AnalyticsResult::Ok; }
};

class GameRun {
public:
    explicit GameRun(float skill = 1.0f, uint32_t botSeed = 1, bool keepSummaries = true) {
        loom::Log::SetConsole(loom::Log::ConsoleMode::Silent);
        loom::Log::ClearRecord();
        loom::Time::Reset();
        loom::Input::Reset();
        loom::Tweens::KillAll();
        loom::Application::setPlatform(loom::RuntimePlatform::Android);
        loom::Application::clearQuit();
        loom::KeyValueStore::SetMain(&store);
        loom::Haptics::SetBackend(&haptics);
        loom::AnalyticsService::SetSink(&analytics);
        loom::AssetDatabase& assets = loom::AssetDatabase::Main();
        scene = loom::SceneLoader::Load(assets, "scenes/Game.json");
        engine = std::make_unique<loom::Engine>(*scene);
        systems = std::make_unique<GameSystems>(*engine, *scene);
        bot = std::make_unique<Bot>(skill, [this, keepSummaries](const BotRunSummary& s) {
            ++finished;
            wins += s.won ? 1 : 0;
            if (keepSummaries) runs.push_back(s);
        }, botSeed);
        engine->AddSystem(bot.get());
    }
    ~GameRun() {
        bot.reset();
        systems.reset();
        engine.reset();
        scene.reset();
        loom::Tweens::KillAll();
        loom::KeyValueStore::SetMain(nullptr);
        loom::Haptics::SetBackend(nullptr);
        loom::AnalyticsService::SetSink(nullptr);
        loom::Input::Reset();
        loom::Application::setPlatform(loom::RuntimePlatform::Desktop);
    }

    // Plays until `count` runs have finished (or the frame budget is spent); returns whether they did.
    void Frame() { engine->RunFrame(1.0 / 60.0); }

    bool PlayRuns(std::size_t count, int maxFrames = 60 * 60 * 10 * 60) {
        for (int f = 0; f < maxFrames && runs.size() < count; ++f) engine->RunFrame(1.0 / 60.0);
        return runs.size() >= count;
    }

    loom::MemoryKeyValueStore store;
    QuietHaptics haptics;
    QuietAnalytics analytics;
    std::unique_ptr<loom::Scene> scene;
    std::unique_ptr<loom::Engine> engine;
    std::unique_ptr<GameSystems> systems;
    std::unique_ptr<Bot> bot;
    std::vector<BotRunSummary> runs;  // with keepSummaries
    int finished = 0;
    int wins = 0;

};

}  // namespace loomline::testing
