// ParticleController: the celebration at the podium. When the character reaches the podium at the end
// of a level, the first wave of effects (confetti bursts) plays at once and the second (fireworks) half
// a second later; the next preparation cancels a second wave still waiting and clears both, particles
// already in the air included. A failed level, or one that ends on a lower finish step, never reaches
// the podium and celebrates nothing.
//
// Single instance of the game scene (ParticleController::Instance, set in Awake); it lives on the
// permanent finish platform, beside the effects it plays.
#pragma once

#include <vector>

#include "platform/core/EngineContext.h"
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Ref.h"
#include "platform/core/Subscriptions.h"

namespace loom {
class ParticleSystem;
}

namespace loomline {

class GameMotor;
class LevelController;

class ParticleController : public loom::Component {
public:
    static inline loom::PerContext<ParticleController*> Instance;
    static constexpr float kDelayedWaveSeconds = 0.5f;

    // Scene data.
    std::vector<loom::Ref<loom::ParticleSystem>> finishParticlesStartWhenFinish;
    std::vector<loom::Ref<loom::ParticleSystem>> finishParticlesStartDelayedWhenFinish;

    loom::CoroutineHandle delayedFinishParticleRoutine;

    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;

    // LevelController.OnPlayerAtPodiumWhenLevelFinished.
    void PlayFinishParticles();
    // GameMotor.OnPrepareNewGame.
    void OnPrepareNewGame(bool isRematch);

private:
    loom::Coroutine DelayedParticlePlayer();

    loom::Ref<GameMotor> motor_;  // the ones subscribed to, so OnDisable leaves the same ones
    loom::Ref<LevelController> hub_;
    loom::Subscriptions subscriptions_;  // what this component hears while enabled
};

}  // namespace loomline
