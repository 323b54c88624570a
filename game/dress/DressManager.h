// DressManager: the dress amount, the game's central resource. Collected yarn raises it, obstacle hits
// and gliding with a held finger unstitch it, a wrong colour door cuts it and a correct one fills it.
// Every frame it reports whether the character still has a dress, fails the level when a change drives
// the amount below zero, and poses the dress quad (height, depth, tilt) from the amount through
// moveCurve.
//
// Single instance on the character's root (DressManager::Instance), created with every character, so
// each level starts from the initial values; nothing here is reset between levels.
#pragma once

#include "platform/core/EngineContext.h"
#include "platform/animation/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Color.h"
#include "platform/core/Subscriptions.h"

namespace loom {
class ParticleSystem;
}

namespace loomline {

class DressManager : public loom::Component {
public:
    static inline loom::PerContext<DressManager*> Instance;

    // Data fields.
    float DressAmount = 1.0f;
    float increaseWhenBallOfRopeCollected = 0.1f;
    float decreasingAmount = 1.0f;        // factor on every unstitching loss
    float realMinDressAmount = 0.5f;      // at or below it the character has no dress
    loom::AnimationCurve moveCurve;       // curve input 1 − amount ÷ 2 → quad factor
    loom::Ref<loom::Transform> quadTransform;
    loom::Ref<loom::Transform> hipsTransform;
    loom::Ref<loom::ParticleSystem> ropeParticleSystem;   // yarn flying off while unstitching
    loom::Ref<loom::ParticleSystem> discoParticleSystem;  // played on a correct door

    // Fixed.
    static constexpr float realMaxDressAmount = 1.4f;
    static constexpr float maxDressAmountForCalculations = 2.0f;

    // Run time.
    int unStitchingObstacleHitAmount = 0;  // hits within the last 0.8 s
    bool isUnstitching = false;            // a finger is held
    bool isFalling = false;
    bool isGameEnded = false;              // never cleared: the component lives one level
    float dressToAddLeft = 0.0f;           // what the door transfer still moves; negative for a wrong door
    loom::CoroutineHandle doorRoutine;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void OnObstacleHit();
    void OnBallOfRopeCollected(loom::Color newColor);
    void OnLevelEnded();
    void OnLevelSpawned();
    void OnPlayerPassedDoors(bool isCorrect);
    void OnPlayerFallingStarted();
    void OnPlayerOnGround();
    void OnTouchStarted();
    void OnTouchFinished();

    void Unstitch();
    void SetQuadPose();
    void GameOver();
    loom::Coroutine WaitThenDecreaseUnstitchingAmount();
    loom::Coroutine DoorAnimation(bool isCorrect);

    void PlayRopeParticles();
    void StopRopeParticles();
    void SetRopeEmissionRate(float rate);
    loom::Subscriptions subscriptions_;  // what this component hears while enabled
};

}  // namespace loomline
