// CameraController: shakes the main camera on request and puts its own object back to its starting pose
// before every run. If an object named "Player" exists when it is created, it also follows it, keeping
// the starting height and depth offset with x held at 0 (the everyday trailing of the character is
// CamFollower's).
//
// Single instance (CameraController::Instance, set in Awake). The level lifecycle asks it, as the
// CameraShake, for the shake when a level fails.
#pragma once

#include "game/flow/CameraShake.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Tween.h"
#include "platform/core/Subscriptions.h"

namespace loom {
class GameObject;
}

namespace loomline {

class GameMotor;

class CameraController : public loom::Component, public CameraShake {
public:
    static inline loom::PerContext<CameraController*> Instance;

    loom::Ref<loom::GameObject> goPlayer;
    loom::Vector3 v3StartPos;
    loom::Vector3 v3StartEulerAngles;
    loom::Vector3 v3StartOffset = loom::Vector3::zero();
    bool bFollowingPlayer = true;
    float fSmoothTime = 0.3f;  // seconds
    loom::Vector3 v3Velocity = loom::Vector3::zero();
    loom::Tween camShakeTweener;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

    // Seconds, seconds, world units, shake movements, degrees, fade out. Starts one frame later when
    // there is no delay.
    void ShakeCamera(float fDelay, float fDuration, float fStrength, int nVibrato, float fRandomness,
                     bool bFadeOut) override;
    void ResetCameraPosition();
    void ResetCameraRotation();

    void OnPrepareNewGame(bool isLevelPassed);

private:
    loom::Coroutine Shake(float fDelay, float fDuration, float fStrength, int nVibrato, float fRandomness,
                          bool bFadeOut);

    loom::Ref<GameMotor> motor_;
    loom::Subscriptions subscriptions_;  // what this component hears while enabled
};

}  // namespace loomline
