// A small game scene for the flow tests: GameMotor first, then LevelManager (which adds its hub and run
// data), optionally a probe that writes every game and level event into one ordered trace, with the
// store, haptics and analytics kept in memory and written into the same trace.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "game/flow/GameMotor.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelData.h"
#include "game/flow/LevelManager.h"
#include "game/presentation/CameraController.h"
#include "game/profile/GameSettingsManager.h"
#include "game/analytics/AnalyticsManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/AnalyticsSink.h"
#include "platform/services/Haptics.h"
#include "platform/storage/MemoryKeyValueStore.h"

namespace loomline::testing {

// Runs the game's flow in a small scene and collects what happens, from game events to haptics and
// analytics, as lines of text in one list, so that a test can check the order across systems.
// SetUp installs the in-memory services and clears the list; Build must follow, since it makes the
// scene, engine and components, and FirstFrame then starts the first run. FlowProbe writes the
// event lines, while the two Trace classes write theirs when the services are called. The list is
// a single inline variable shared by all who include the header, so it carries over between tests
// unless cleared.
inline std::vector<std::string> gTrace;

inline const char* PresetName(loom::HapticPreset p) {
    switch (p) {
        case loom::HapticPreset::LightImpact: return "Light";
        case loom::HapticPreset::MediumImpact: return "Medium";
        case loom::HapticPreset::Success: return "Success";
        case loom::HapticPreset::Failure: return "Failure";
    }
    // A preset not listed above is traced as a question mark instead of failing.
    return "?";
}

// Stands in for the device's haptics and records the calls in the shared trace, where their place
// among the events can be checked. The options are ignored.
class TraceHaptics final : public loom::HapticsBackend {
public:
    void PlayPreset(loom::HapticPreset p, const loom::HapticOptions&) override {
        gTrace.push_back(fmt::format("haptic {}", PresetName(p)));
    }
    void PlayContinuous(const loom::ContinuousHaptic&, const loom::HapticOptions&) override {
        gTrace.push_back("haptic continuous");
    }
    void StopContinuous(const loom::HapticOptions&) override { gTrace.push_back("haptic stop"); }
};

class TraceAnalytics final : public loom::AnalyticsSink {
public:
    loom::AnalyticsResult Send(const loom::AnalyticsEvent& e) override {
        // The screen and level names are written with nothing between them, so an expected entry
        // must join them the same way.
        gTrace.push_back(fmt::format("analytics {} {}{}", e.name, e.screenName, e.levelName));
        // Reports success so that the sender has no failure to deal with.
        return loom::AnalyticsResult::Ok;
    }
};

// Hears every event of the motor and the hub (ordinary component: subscribes after the early three).
class FlowProbe : public loom::Component {
public:
    // GameMotor must already have its Instance here, as it is dereferenced unchecked. Build makes
    // sure of that by creating the motor first and the probe last.
    void OnEnable() override {
        GameMotor& m = *GameMotor::Instance;
        heard_ += m.OnStateChange.Add(this, &FlowProbe::StateChange);
        heard_ += m.OnPrepareNewGame.Add(this, &FlowProbe::PrepareNewGame);
        heard_ += m.OnReadyToRun.Add(this, &FlowProbe::ReadyToRun);
        heard_ += m.OnStartGame.Add(this, &FlowProbe::StartGame);
        heard_ += m.OnFinishGame.Add(this, &FlowProbe::FinishGame);
        heard_ += m.OnExitGame.Add(this, &FlowProbe::ExitGame);
        // Without a LevelManager the probe hears the motor alone; a hub created on its own is not
        // found this way.
        if (!LevelManager::Instance) return;
        LevelController& h = *LevelManager::Instance->controller;
        heard_ += h.OnLevelFailed.Add(this, &FlowProbe::LevelFailed);
        heard_ += h.OnLevelCompleted.Add(this, &FlowProbe::LevelCompleted);
        heard_ += h.OnScoreValueUpdated.Add(this, &FlowProbe::ScoreUpdated);
        heard_ += h.OnDiamondAmountChanged.Add(this, &FlowProbe::Diamonds);
        heard_ += h.OnLevelThemeSet.Add(this, &FlowProbe::ThemeSet);
        heard_ += h.OnPlayerAtLowerFinish.Add(this, &FlowProbe::LowerFinish);
        heard_ += h.OnPlayerAtPodiumWhenLevelFinished.Add(this, &FlowProbe::Podium);
    }
    void OnDisable() override { heard_.Clear(); }

    void StateChange(GameState a, GameState b) {
        gTrace.push_back(fmt::format("OnStateChange({}, {})", ToString(a), ToString(b)));
    }
    void PrepareNewGame(bool r) { gTrace.push_back(fmt::format("OnPrepareNewGame({})", r)); }
    void ReadyToRun() { gTrace.push_back("OnReadyToRun"); }
    void StartGame() { gTrace.push_back("OnStartGame"); }
    void FinishGame(bool w) { gTrace.push_back(fmt::format("OnFinishGame({})", w)); }
    void ExitGame() { gTrace.push_back("OnExitGame"); }
    void LevelFailed() { gTrace.push_back("OnLevelFailed"); }
    void LevelCompleted() { gTrace.push_back("OnLevelCompleted"); }
    void ScoreUpdated() {
        // The score is read while the event is being raised, so the entry shows whether the run
        // data was updated before the listeners were told.
        gTrace.push_back(fmt::format("OnScoreValueUpdated score={}", LevelManager::Instance->datas->nScore));
    }
    void Diamonds(int n) { gTrace.push_back(fmt::format("OnDiamondAmountChanged({})", n)); }
    void ThemeSet() { gTrace.push_back("OnLevelThemeSet"); }
    void LowerFinish() { gTrace.push_back("OnPlayerAtLowerFinish"); }
    void Podium() { gTrace.push_back("OnPlayerAtPodiumWhenLevelFinished"); }
    loom::Subscriptions heard_;  // what it hears, until it goes
};

// Switches for Build. The defaults give a scene with everything but the camera, and a test names
// just the fields it changes, as in {.probe = false}.
struct FlowSetup {
    std::vector<int> seeds = {11, 22, 33};
    // Left empty, this makes AddLevelManager use TwoThemes.
    std::vector<LevelTheme> themes;
    bool levelManager = true;
    bool probe = true;
    bool settings = true;
    bool analytics = true;
    bool camera = false;  // the gameplay camera with its controller
    // Further components of a test's own, made after those above and before the probe.
    std::function<void(loom::Scene&)> more;
};

// Two themes: sky colours told apart by their red byte, stair colours by their green byte.
inline std::vector<LevelTheme> TwoThemes() {
    LevelTheme a, b;
    // The colour counts differ as well, three sky and four stair colours here against two and two
    // in the other theme, and no value is repeated, so a colour identifies its theme and its
    // index.
    a.acolSkyBoxColors = {{10, 0, 0, 255}, {11, 0, 0, 255}, {12, 0, 0, 255}};
    a.acolStairColors = {{0, 1, 0, 255}, {0, 2, 0, 255}, {0, 3, 0, 255}, {0, 4, 0, 255}};
    b.acolSkyBoxColors = {{20, 0, 0, 255}, {21, 0, 0, 255}};
    b.acolStairColors = {{0, 5, 0, 255}, {0, 6, 0, 255}};
    return {a, b};
}

class FlowTest : public ::testing::Test {
protected:
    // The services are put in place before a scene exists, so components built later find the
    // test's store, haptics and sink from their first call.
    void SetUp() override {
        loom::Log::SetConsole(loom::Log::ConsoleMode::Silent);
        loom::Log::ClearRecord();
        loom::Time::Reset();
        loom::KeyValueStore::SetMain(&store);
        loom::Haptics::SetBackend(&haptics);
        loom::AnalyticsService::SetSink(&analytics);
        gTrace.clear();
    }
    void TearDown() override {
        // The engine goes before the scene it was built on, and both go before the services are
        // taken away, so a component that still uses one while being destroyed finds it in place.
        engine.reset();
        scene.reset();
        loom::KeyValueStore::SetMain(nullptr);
        loom::Haptics::SetBackend(nullptr);
        loom::AnalyticsService::SetSink(nullptr);
    }

    // Builds the scene as a loaded scene is built: every object first, then the lifecycle by order.
    void Build(const FlowSetup& setup = {}) {
        // Build may be called again within a test: the old engine and scene are dropped first, in
        // the same order as in TearDown. The store and the trace are kept, which allows a restart
        // with saved data.
        engine.reset();
        scene.reset();
        scene = std::make_unique<loom::Scene>("Game");
        engine = std::make_unique<loom::Engine>(*scene);
        // Components made inside the batch do not wake until EndBatch, so fields set after
        // AddComponent, such as the seeds and holders, are ready when their lifecycle runs.
        scene->BeginBatch();
        motor = scene->CreateGameObject("GameMotor")->AddComponent<GameMotor>();
        if (setup.levelManager) AddLevelManager(setup);
        if (setup.settings) scene->CreateGameObject("Settings")->AddComponent<GameSettingsManager>();
        if (setup.analytics) {
            auto* a = scene->CreateGameObject("Analytics")->AddComponent<AnalyticsManager>();
            a->bIsEnabled = true;
        }
        if (setup.camera) {
            loom::GameObject* cam = scene->CreateGameObject("Main Camera");
            // The tag marks this object as the scene's main camera.
            cam->setTag(loom::Tag::MainCamera());
            cam->AddComponent<loom::Camera>();
            camera = cam->AddComponent<CameraController>();
        }
        // The test's own components come before the probe, which is created last so that it
        // follows the others in creation order.
        if (setup.more) setup.more(*scene);
        if (setup.probe) scene->CreateGameObject("Probe")->AddComponent<FlowProbe>();
        scene->EndBatch();
    }

    void AddLevelManager(const FlowSetup& setup) {
        levels = scene->CreateGameObject("LevelManager")->AddComponent<LevelManager>();
        levels->seeds = setup.seeds;
        levels->aLevelThemes = setup.themes.empty() ? TwoThemes() : setup.themes;
        // The materials belong to the fixture and are passed by address, so they outlive the scene
        // and can be inspected by a test after the level has coloured them.
        levels->skyboxMaterial = &skybox;
        levels->groundMaterial = &ground;
        for (const char* holder : {"Environment", "Platform", "Destructibles"}) {
            loom::Transform* t = scene->CreateGameObject(holder)->transform();
            // The first letter picks the holder, so the three names must keep different initials.
            if (holder[0] == 'E') levels->trLevelEnvironmentHolder = t;
            if (holder[0] == 'P') levels->trLevelPlatformHolder = t;
            if (holder[0] == 'D') levels->trLevelDestructiblesHolder = t;
        }
    }

    // The first frame: LevelManager's Start sets INITIALIZED and starts the first run.
    void FirstFrame() { engine->RunFrame(1.0 / 60); }

    // Needs a Build with levelManager on, since that is where levels is set; data() has the same
    // need.
    LevelController& hub() { return *levels->controller; }
    LevelData& data() { return *levels->datas; }

    // Finds the first matching entry at or after `from`, so a later repeat can be found by passing
    // the previous index plus one. A missing entry gives the largest size_t, which compares as
    // later than any real index; check for it before comparing positions.
    std::size_t TraceIndex(std::string_view entry, std::size_t from = 0) const {
        for (std::size_t i = from; i < gTrace.size(); ++i)
            if (gTrace[i] == entry) return i;
        return static_cast<std::size_t>(-1);
    }

    loom::MemoryKeyValueStore store;
    TraceHaptics haptics;
    TraceAnalytics analytics;
    loom::Material skybox{"Skybox"};
    loom::Material ground{"Toon"};
    std::unique_ptr<loom::Scene> scene;
    // Declared after the scene because it is built on it: members are destroyed in reverse, so the
    // engine goes first.
    std::unique_ptr<loom::Engine> engine;
    GameMotor* motor = nullptr;
    LevelManager* levels = nullptr;
    CameraController* camera = nullptr;
};

}  // namespace loomline::testing
