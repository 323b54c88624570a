// A small game scene for the character's tests: the flow managers (GameMotor, LevelManager with its hub
// and run data, the settings for the haptics switch), the input controller, physics and tweens, and a
// character built in code the way the character template builds it: PlayerController and DressManager
// on the root, the contact child with its trigger, kinematic body and TriggerDetector, a hips bone and
// the dress quad. Cloth and yarn piece templates live in a scene that never runs. The store and the
// haptics are in memory; a probe writes the level events the tests look at into one ordered trace.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "game/dress/DressManager.h"
#include "game/flow/GameMotor.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelData.h"
#include "game/flow/LevelManager.h"
#include "game/player/InputController.h"
#include "game/player/PlayerController.h"
#include "game/player/TriggerDetector.h"
#include "game/profile/GameSettingsManager.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ClothPlaneCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/Rope.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/Haptics.h"
#include "platform/services/HapticsRecorder.h"
#include "platform/storage/MemoryKeyValueStore.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/Tweens.h"

namespace loomline::testing {

// One frame at 60 per second, the default step of Frames() and the unit in which Seconds() counts.
constexpr double kFrame = 1.0 / 60.0;

// Writes the level events into one ordered trace, with the time they came at.
class LevelProbe : public loom::Component {
public:
    std::vector<std::string> trace;
    // Runs parallel to `trace`: Add() writes both, so an index means the same event in each, and
    // they must be cleared together.
    std::vector<float> times;
    // Kept out of the trace so that dress reports do not get between the events whose order is
    // tested. SetUp does not clear it, so values reported while the character was built may still
    // be in it.
    std::vector<bool> haveDress;

    void OnEnable() override {
        // Needs the LevelManager's instance and its controller, so the probe is created in the
        // same batch as the manager and after it.
        LevelController& h = *LevelManager::Instance->controller;
        heard_ += h.OnPlayerFallingStarted.Add(this, &LevelProbe::Falling);
        heard_ += h.OnPlayerOnGround.Add(this, &LevelProbe::Ground);
        heard_ += h.OnObstacleHit.Add(this, &LevelProbe::Obstacle);
        heard_ += h.OnBallOfRopeCollected.Add(this, &LevelProbe::Yarn);
        heard_ += h.OnLevelCompleted.Add(this, &LevelProbe::Completed);
        heard_ += h.OnLevelFailed.Add(this, &LevelProbe::Failed);
        heard_ += h.OnPlayerAtLowerFinish.Add(this, &LevelProbe::LowerFinish);
        heard_ += h.OnPlayerAtPodiumWhenLevelFinished.Add(this, &LevelProbe::Podium);
        heard_ += h.OnPlayerPassedDoors.Add(this, &LevelProbe::Doors);
        heard_ += h.OnPlayerPassedDoorsMiniSkewer.Add(this, &LevelProbe::Skewer);
        heard_ += h.OnDiamondAmountChanged.Add(this, &LevelProbe::Diamonds);
        heard_ += h.OnHaveDress.Add(this, &LevelProbe::HaveDress);
    }
    void OnDisable() override { heard_.Clear(); }
    void Add(std::string e) {
        trace.push_back(std::move(e));
        times.push_back(loom::Time::time());
    }
    void Falling() { Add("Falling"); }
    void Ground() { Add("Ground"); }
    void Obstacle() { Add("Obstacle"); }
    void Yarn(loom::Color c) { Add(fmt::format("Yarn {}", c)); }
    void Completed() { Add("Completed"); }
    void Failed() { Add("Failed"); }
    void LowerFinish() { Add("LowerFinish"); }
    void Podium() { Add("Podium"); }
    void Doors(bool correct) { Add(fmt::format("Doors({})", correct)); }
    // Accepts a null transform and writes "none" for it, so an event without a target still shows
    // up in the trace.
    void Skewer(loom::Transform* t) { Add(fmt::format("Skewer {}", t ? t->gameObject()->name() : "none")); }
    void Diamonds(int n) { Add(fmt::format("Diamonds({})", n)); }
    void HaveDress(bool b) { haveDress.push_back(b); }
    // Compares whole entries, not beginnings: "Diamonds(1)" does not count "Diamonds(10)", and
    // yarn has to be asked for with its colour.
    int Count(std::string_view e) const {
        int n = 0;
        for (const auto& t : trace) n += t == e ? 1 : 0;
        return n;
    }
    loom::Subscriptions heard_;  // what it hears, until it goes
};

// The device: tests press and drag between frames.
struct TestFinger final : loom::InputSource {
    // A finger queued through builder() shows up in the next frame, which is why Touch() and
    // Lift() each run one themselves.
    void PollInput() override { Publish(); }
};

// Each test gets a running level with a character already in it. SetUp resets the static state,
// installs the in-memory store and haptics, builds the managers, runs one frame to start the run
// and only then adds the character. Tests act through the helpers below and read the probe;
// TearDown takes it all down in reverse.
class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        loom::Log::SetConsole(loom::Log::ConsoleMode::Silent);
        loom::Log::ClearRecord();
        loom::Time::Reset();
        // A fixed seed gives the random choices the same sequence in each test.
        loom::Random::InitState(7);
        loom::Input::Reset();
        loom::Tweens::KillAll();
        loom::LayerMask::Define(8, "StairClimb");
        loom::Application::setPlatform(loom::RuntimePlatform::Android);
        // The store and the haptics are installed before the managers exist, so nothing these read
        // or write while starting goes to a real backend.
        loom::KeyValueStore::SetMain(&store);
        loom::Haptics::SetBackend(&haptics);
        scene = std::make_unique<loom::Scene>("Game");
        engine = std::make_unique<loom::Engine>(*scene);
        physics = std::make_unique<loom::PhysicsWorld>(*engine);
        engine->AddSystem(&finger);
        engine->AddSystem(&tweens);
        BuildManagers();
        engine->RunFrame(kFrame);  // LevelManager's first frame starts the run: PLAYING
        BuildCharacter();
        // Clears what was heard while the level started and the character was built, so a test can
        // compare the whole trace with just its own events.
        probe->trace.clear();
        probe->times.clear();
        loom::Log::ClearRecord();
    }
    void TearDown() override {
        // Tweens are stopped while the objects they may be moving still exist.
        loom::Tweens::KillAll();
        // Taken down against the order of building: physics was made on the engine and the engine
        // on the scene, so each goes before what it refers to.
        physics.reset();
        engine.reset();
        scene.reset();
        templates.reset();
        // These events are static and outlive the scene, so no listener of this test may stay
        // behind for the next one.
        InputController::OnGameStarted->Clear();
        InputController::OnInputChanged->Clear();
        InputController::OnTouchStarted->Clear();
        InputController::OnTouchFinished->Clear();
        // The static pointers refer to members of this fixture and have to be dropped before it is
        // destroyed.
        loom::KeyValueStore::SetMain(nullptr);
        loom::Haptics::SetBackend(nullptr);
        loom::Input::Reset();
        loom::Application::setPlatform(loom::RuntimePlatform::Desktop);
    }

    void BuildManagers() {
        // The batch holds back the components' lifecycle until EndBatch, so the fields assigned
        // below are in place before any manager starts, and the probe finds the LevelManager
        // ready.
        scene->BeginBatch();
        motor = scene->CreateGameObject("GameMotor")->AddComponent<GameMotor>();
        levels = scene->CreateGameObject("LevelManager")->AddComponent<LevelManager>();
        levels->seeds = {11, 22, 33};
        // Eight colours that differ only in the first channel, from 0 to 70 in steps of 10. The
        // cast is needed because a braced list does not allow narrowing an int.
        for (int i = 0; i < 8; ++i) levels->clothColors.push_back({static_cast<uint8_t>(10 * i), 100, 200, 255});
        levels->correctDoorColor = {0.2f, 0.9f, 0.4f, 1};
        levels->wrongDoorColor = {0.9f, 0.2f, 0.2f, 1};
        levels->trLevelEnvironmentHolder = scene->CreateGameObject("Environment")->transform();
        levels->trLevelPlatformHolder = scene->CreateGameObject("Platform")->transform();
        levels->trLevelDestructiblesHolder = scene->CreateGameObject("Destructibles")->transform();
        scene->CreateGameObject("Settings")->AddComponent<GameSettingsManager>();
        input = scene->CreateGameObject("Input")->AddComponent<InputController>();
        probe = scene->CreateGameObject("Probe")->AddComponent<LevelProbe>();
        scene->EndBatch();
    }

    // Built like a clone of the character template: all objects first, then their lifecycle.
    void BuildCharacter() {
        // A second call within a test replaces the templates as well, and player, dress and
        // contact then point to the new character.
        BuildPieceTemplates();
        scene->BeginBatch();
        // The character hangs under the same holder as the pieces it throws, which is why pieces()
        // takes one off.
        loom::GameObject* root = scene->CreateGameObject("Character", levels->trLevelPlatformHolder.get());
        player = root->AddComponent<PlayerController>();
        dress = root->AddComponent<DressManager>();
        contact = scene->CreateGameObject("Contact", root->transform());
        auto* box = contact->AddComponent<loom::BoxCollider>();
        box->isTrigger = true;
        box->size = {0.6f, 1.8f, 0.5f};
        // With a height of 1.8 around 0.8 the trigger reaches from 0.1 below the character's
        // origin to 1.7 above it.
        box->center = {0, 0.8f, 0};
        // Kinematic, so the contact goes where the character's transform takes it and is not
        // pushed about by physics.
        contact->AddComponent<loom::Rigidbody>()->isKinematic = true;
        contact->AddComponent<TriggerDetector>();
        loom::GameObject* model = scene->CreateGameObject("Model", root->transform());
        loom::GameObject* hips = scene->CreateGameObject("Hips", model->transform());
        hips->transform()->setLocalPosition({0, 1.06f, 0});
        loom::GameObject* quad = scene->CreateGameObject("DressQuad", model->transform());
        // These references must be set before EndBatch, because the components' lifecycle starts
        // there.
        player->childColliderObject = contact;
        player->clothPieceTemplates = {clothA, clothB};
        player->ropePieceTemplate = yarnPiece;
        dress->quadTransform = quad->transform();
        dress->hipsTransform = hips->transform();
        dress->moveCurve = loom::AnimationCurve::Linear(0.3f, 0.4f, 0.75f, 1.0f);
        scene->EndBatch();
    }

    // Two cloth shapes (a body, the cloth and its floor) and the yarn piece (a rope).
    void BuildPieceTemplates() {
        templates = std::make_unique<loom::Scene>("Templates");
        auto cloth = [&](const char* name) {
            loom::GameObject* t = templates->CreateGameObject(name);
            t->AddComponent<loom::Rigidbody>();
            t->AddComponent<loom::BoxCollider>()->size = {0.3f, 0.05f, 0.3f};
            // Patch has to stay the first child and Floor the second, since the cloth test looks
            // the floor up by its index.
            loom::GameObject* patch = templates->CreateGameObject("Patch", t->transform());
            patch->AddComponent<loom::MeshRenderer>();
            loom::GameObject* floor = templates->CreateGameObject("Floor", t->transform());
            // Deliberately away from 0, so a test can tell that a thrown piece had its floor
            // moved.
            floor->transform()->setPosition({0, 3, 0});
            floor->AddComponent<loom::ClothPlaneCollider>();
            return t;
        };
        clothA = cloth("ClothA");
        clothB = cloth("ClothB");
        yarnPiece = templates->CreateGameObject("YarnPiece");
        yarnPiece->AddComponent<loom::Rope>();
    }

    // A prop of the level with a tag and a box collider, `size` around `position`.
    loom::BoxCollider* Prop(const char* name, loom::Tag tag, loom::Vector3 position, loom::Vector3 size,
                            bool trigger = true, int layer = 0) {
        // Props go under the environment holder, not the platform holder, so they never count as
        // thrown pieces.
        loom::GameObject* go = scene->CreateGameObject(name, levels->trLevelEnvironmentHolder.get());
        go->setTag(tag);
        go->setLayer(layer);
        go->transform()->setPosition(position);
        auto* box = go->AddComponent<loom::BoxCollider>();
        // The size is set on the collider and not as a scale, so the box reaches half of `size` to
        // each side of the position.
        box->size = size;
        box->isTrigger = trigger;
        return box;
    }

    void Frames(int n, double dt = kFrame) { engine->RunFrames(n, dt); }
    // Adding 0.5 rounds to the nearest frame: 0.3 seconds make 18 frames even if the division
    // comes out slightly below 18.
    void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }
    // The first touch of the run, with the finger left down.
    void Touch() {
        finger.builder().TouchBegan(0, {540, 400});
        Frames(1);
    }
    void Lift() {
        // Lifts at the spot where Touch() pressed, so a press and a release on their own contain
        // no drag.
        finger.builder().TouchEnded(0, {540, 400});
        Frames(1);
    }
    LevelController& hub() { return *levels->controller; }
    loom::Vector3 position() const { return player->transform()->position(); }
    // Holds while a single character stands under the holder. Right after a second BuildCharacter,
    // the old one still waiting to be removed would be counted as a piece.
    int pieces() const { return levels->trLevelPlatformHolder->childCount() - 1; }  // the character is one

    loom::MemoryKeyValueStore store;
    loom::HapticsRecorder haptics;
    std::unique_ptr<loom::Scene> scene;
    std::unique_ptr<loom::Scene> templates;
    std::unique_ptr<loom::Engine> engine;
    std::unique_ptr<loom::PhysicsWorld> physics;
    // The engine is given the addresses of the finger and the tween system, so TearDown resets it
    // while these members still exist.
    TestFinger finger;
    loom::TweenSystem tweens;
    // The scene owns the objects behind these pointers; they are valid only until the object is
    // destroyed or TearDown drops the scene.
    GameMotor* motor = nullptr;
    LevelManager* levels = nullptr;
    InputController* input = nullptr;
    LevelProbe* probe = nullptr;
    PlayerController* player = nullptr;
    DressManager* dress = nullptr;
    loom::GameObject* contact = nullptr;
    loom::GameObject* clothA = nullptr;
    loom::GameObject* clothB = nullptr;
    loom::GameObject* yarnPiece = nullptr;
};

}  // namespace loomline::testing
