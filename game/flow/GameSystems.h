// GameSystems: the engine systems the game scene runs with in every shape — the physics step after
// FixedUpdate, animators, particles and tweens at the animation point, visibility with rendering. Shapes and
// whole-game tests add their own input (and drawing) on top, and the program its store commit.
#pragma once

#include <memory>

#include "platform/animation/AnimatorSystem.h"
#include "platform/particles/ParticleSystemUpdater.h"
#include "platform/render/VisibilitySystem.h"
#include "platform/tween/TweenSystem.h"

namespace loom {
class Engine;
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

private:
    loom::Engine& engine_;
    std::unique_ptr<loom::PhysicsWorld> physics_;
    loom::AnimatorSystem animators_;
    loom::ParticleSystemUpdater particles_;
    loom::TweenSystem tweens_;
    loom::VisibilitySystem visibility_;
};

}  // namespace loomline
