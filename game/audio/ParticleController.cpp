// ParticleController: the two waves and their clearing.
#include "game/audio/ParticleController.h"

#include "game/flow/GameMotor.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "platform/data/Reflect.h"
#include "platform/particles/ParticleSystem.h"

namespace loomline {

// Plays two lists of effects when the player reaches the podium, the second from a coroutine, and
// undoes both when a new game is prepared. The coroutine's handle is the link between the two:
// PlayFinishParticles stores it and OnPrepareNewGame uses it to cancel. Empty references in either
// list are skipped.
void ParticleController::Awake() { Instance = this; }

void ParticleController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void ParticleController::OnEnable() {
    motor_ = GameMotor::Instance;
    if (GameMotor* motor = motor_.get()) subscriptions_ += motor->OnPrepareNewGame.Add(this, &ParticleController::OnPrepareNewGame);
    hub_ = LevelManager::Hub();
    if (LevelController* hub = hub_.get())
        subscriptions_ += hub->OnPlayerAtPodiumWhenLevelFinished.Add(this, &ParticleController::PlayFinishParticles);
}

void ParticleController::OnDisable() {
    subscriptions_.Clear();
    motor_ = nullptr;
    hub_ = nullptr;
}

void ParticleController::PlayFinishParticles() {
    for (const auto& ps : finishParticlesStartWhenFinish)
        if (loom::ParticleSystem* system = ps.get()) system->Play();
    // Kept so that a preparation arriving during the wait can stop the second wave.
    delayedFinishParticleRoutine = StartCoroutine(DelayedParticlePlayer());
}

loom::Coroutine ParticleController::DelayedParticlePlayer() {
    // With the podium reached at 10.0 s, the second wave is due at about 10.5 s; a preparation at
    // 10.3 s cancels it.
    co_await loom::WaitForSeconds{kDelayedWaveSeconds};
    for (const auto& ps : finishParticlesStartDelayedWhenFinish)
        if (loom::ParticleSystem* system = ps.get()) system->Play();
}

void ParticleController::OnPrepareNewGame(bool /*isRematch*/) {
    // The waiting wave is stopped before the effects are cleared, otherwise it could start them
    // again in the new game. The handle is empty when no finish has played since the last
    // preparation.
    if (delayedFinishParticleRoutine) StopCoroutine(delayedFinishParticleRoutine);
    delayedFinishParticleRoutine = {};
    for (const auto* wave : {&finishParticlesStartWhenFinish, &finishParticlesStartDelayedWhenFinish})
        for (const auto& ps : *wave)
            if (loom::ParticleSystem* system = ps.get())
                system->Stop(true, loom::ParticleSystemStopBehavior::StopEmittingAndClear);
}

LOOM_COMPONENT(ParticleController) {
    r.Field("finishParticlesStartWhenFinish", &ParticleController::finishParticlesStartWhenFinish);
    r.Field("finishParticlesStartDelayedWhenFinish", &ParticleController::finishParticlesStartDelayedWhenFinish);
}

}  // namespace loomline
