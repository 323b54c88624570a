// The game scene's engine systems, in frame order.
#include "game/flow/GameSystems.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace loomline {

GameSystems::GameSystems(loom::Engine& engine, loom::Scene& scene)
    : engine_(engine),
      physics_(std::make_unique<loom::PhysicsWorld>(engine)),  // joins the engine by itself
      animators_(scene),
      particles_(scene),
      visibility_(scene),
      audio_(scene) {
    // Physics joined while the initializer list ran, so it precedes these; the commit goes last to
    // catch the store writes of the systems before it.
    engine_.AddSystem(&ui_);
    engine_.AddSystem(&animators_);
    engine_.AddSystem(&particles_);
    engine_.AddSystem(&tweens_);
    engine_.AddSystem(&visibility_);
    engine_.AddSystem(&audio_);
    engine_.AddSystem(&commit_);
}

// The engine holds plain pointers to these members, so each one leaves, in reverse order of
// joining, before its storage goes.
GameSystems::~GameSystems() {
    engine_.RemoveSystem(&commit_);
    engine_.RemoveSystem(&audio_);
    engine_.RemoveSystem(&visibility_);
    engine_.RemoveSystem(&tweens_);
    engine_.RemoveSystem(&particles_);
    engine_.RemoveSystem(&animators_);
    engine_.RemoveSystem(&ui_);
    physics_.reset();
}

void GameSystems::Add(loom::EngineSystem* system) {
    // Taking the commit out and back in puts the new system just ahead of it: adding A, then B
    // gives audio, A, B, commit.
    engine_.RemoveSystem(&commit_);
    engine_.AddSystem(system);
    engine_.AddSystem(&commit_);
}

}  // namespace loomline
