// A small game scene for the level props: a GameMotor, a LevelManager (with its hub and run data) and
// its three holders, and helpers to make template objects in a scene that never runs, the way the asset
// database keeps them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/flow/GameMotor.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelData.h"
#include "game/flow/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/storage/KeyValueStore.h"

namespace loomline::testing {

class LevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        loom::KeyValueStore::Main().DeleteAll();
        loom::Log::SetConsole(loom::Log::ConsoleMode::Silent);
        loom::Log::ClearRecord();
        loom::Time::Reset();
        loom::Random::InitState(1234);
        templates_ = std::make_unique<loom::Scene>("Templates");
        templates_->BeginBatch();  // never ends: nothing in it wakes, like the asset database's scene
        scene_ = std::make_unique<loom::Scene>("Game");
        loom::Scene::SetActive(scene_.get());
        engine_ = std::make_unique<loom::Engine>(*scene_);
    }
    void TearDown() override {
        engine_.reset();
        scene_.reset();
        templates_.reset();
        loom::Scene::SetActive(nullptr);
    }

    // GameMotor and LevelManager with the three holders, as the game scene has them.
    void BuildFlow() {
        scene_->CreateGameObject("GameMotor")->AddComponent<GameMotor>();
        manager_ = scene_->CreateGameObject("LevelManager")->AddComponent<LevelManager>();
        manager_->trLevelEnvironmentHolder = scene_->CreateGameObject("Environment")->transform();
        manager_->trLevelPlatformHolder = scene_->CreateGameObject("Platform")->transform();
        manager_->trLevelDestructiblesHolder = scene_->CreateGameObject("Destructibles")->transform();
    }
    LevelController& hub() { return *manager_->controller; }

    loom::GameObject* MakeTemplate(const std::string& name) { return templates_->CreateGameObject(name); }
    void RunFrames(int n) { engine_->RunFrames(n); }

    std::unique_ptr<loom::Scene> templates_;
    std::unique_ptr<loom::Scene> scene_;
    std::unique_ptr<loom::Engine> engine_;
    LevelManager* manager_ = nullptr;
};

}  // namespace loomline::testing
