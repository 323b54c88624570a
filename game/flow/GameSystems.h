// GameSystems: the engine systems the game scene runs with in every shape — the physics step after
// FixedUpdate, the interface (its pick of the touches, its animations, its layout), animators, particles
// and tweens at the animation point, visibility with rendering, the audio step at the end of the frame
// (heard only where the shape opened a device), and last of all the store's commit of what the frame
// wrote. Shapes and whole-game tests add their own input (and drawing) with Add, which keeps the commit
// the last work of a frame.
#pragma once

#include <memory>

#include "game/flow/StoreCommitSystem.h"
#include "platform/animation/AnimatorSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/particles/ParticleSystemUpdater.h"
#include "platform/render/VisibilitySystem.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UISystem.h"

namespace loom {
class Engine;
class EngineSystem;
class PhysicsWorld;
class Scene;
}  // namespace loom

namespace loomline {

class GameSystems {
public:
    GameSystems(loom::Engine& engine, loom::Scene& scene);
    // Leaves the engine; must go before the engine does.
    ~GameSystems();
    GameSystems(const GameSystems&) = delete;
    GameSystems& operator=(const GameSystems&) = delete;

    // Adds a system of the shape's (input, drawing) before the store's commit.
    void Add(loom::EngineSystem* system);
    // The interface's touches, animations and layout.
    loom::UISystem& ui() { return ui_; }

private:
    loom::Engine& engine_;
    std::unique_ptr<loom::PhysicsWorld> physics_;
    loom::UISystem ui_;
    loom::AnimatorSystem animators_;
    loom::ParticleSystemUpdater particles_;
    loom::TweenSystem tweens_;
    loom::VisibilitySystem visibility_;
    loom::AudioSystem audio_;
    StoreCommitSystem commit_;
};

}  // namespace loomline
