// A small game scene for the camera tests: the state machine, the level lifecycle (switched off, so it
// never starts a run by itself; its hub and run data stay), the main camera with its follower and
// controller, and a character to follow. The store is kept in memory; tweens run in the frame loop.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "game/flow/GameMotor.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/presentation/CamFollower.h"
#include "game/presentation/CameraController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/storage/MemoryKeyValueStore.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/Tweens.h"

namespace loomline::testing {

struct CameraSetup {
    bool playerAtCreation = false;  // an object named "Player" exists before the camera is created
};

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        loom::Log::SetConsole(loom::Log::ConsoleMode::Silent);
        loom::Time::Reset();
        loom::KeyValueStore::SetMain(&store);
    }
    void TearDown() override {
        engine.reset();
        scene.reset();
        loom::Tweens::KillAll();
        loom::KeyValueStore::SetMain(nullptr);
    }

    void Build(const CameraSetup& setup = {}) {
        scene = std::make_unique<loom::Scene>("Game");
        engine = std::make_unique<loom::Engine>(*scene);
        engine->AddSystem(&tweens);
        scene->BeginBatch();
        motor = scene->CreateGameObject("GameMotor")->AddComponent<GameMotor>();
        levels = scene->CreateGameObject("LevelManager")->AddComponent<LevelManager>();
        levels->setEnabled(false);
        if (setup.playerAtCreation) player = scene->CreateGameObject("Player")->transform();
        loom::GameObject* cam = scene->CreateGameObject("Main Camera");
        cam->setTag(loom::Tag::MainCamera());
        cam->transform()->SetPositionAndRotation(CamFollower::kStartPosition,
                                                 loom::Quaternion::Euler(CamFollower::kStartEuler));
        camera = cam->AddComponent<loom::Camera>();
        follower = cam->AddComponent<CamFollower>();
        controller = cam->AddComponent<CameraController>();
        scene->EndBatch();
        character = scene->CreateGameObject("Character")->transform();
        follower->objectToFollow = character;
    }

    LevelController& hub() { return *levels->controller; }
    loom::Transform& cameraTransform() { return *follower->transform(); }
    void Prepare() { motor->OnPrepareNewGame.Raise(false); }
    void Frame(double dt = 1.0 / 60) { engine->RunFrame(dt); }

    loom::MemoryKeyValueStore store;
    loom::TweenSystem tweens;
    std::unique_ptr<loom::Scene> scene;
    std::unique_ptr<loom::Engine> engine;
    GameMotor* motor = nullptr;
    LevelManager* levels = nullptr;
    loom::Camera* camera = nullptr;
    CamFollower* follower = nullptr;
    CameraController* controller = nullptr;
    loom::Transform* character = nullptr;
    loom::Transform* player = nullptr;
};

inline ::testing::AssertionResult NearVec(loom::Vector3 got, loom::Vector3 want, float tol = 1e-4f) {
    if ((got - want).magnitude() <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << fmt::format("{} is not {}", got, want);
}

}  // namespace loomline::testing
