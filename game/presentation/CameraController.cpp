// CameraController: the shake, the reset before every run, and the optional follow.
#include "game/presentation/CameraController.h"

#include "game/flow/GameMotor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/data/Reflect.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"

namespace loomline {

using loom::Vector3;

void CameraController::Awake() {
    Instance = this;
    CameraShake::Install(this);
    goPlayer = loom::GameObject::Find("Player");
    v3StartPos = transform()->position();
    v3StartEulerAngles = transform()->localEulerAngles();
    if (goPlayer) v3StartOffset = transform()->position() - goPlayer->transform()->position();
}

void CameraController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    CameraShake::Uninstall(this);
}

void CameraController::OnEnable() {
    motor_ = GameMotor::Instance;
    if (motor_) subscriptions_ += motor_->OnPrepareNewGame.Add(this, &CameraController::OnPrepareNewGame);
}

void CameraController::OnDisable() {
    subscriptions_.Clear();
    motor_ = nullptr;
}

void CameraController::OnPrepareNewGame(bool) {
    ResetCameraPosition();
    ResetCameraRotation();
}

void CameraController::ShakeCamera(float fDelay, float fDuration, float fStrength, int nVibrato, float fRandomness,
                                   bool bFadeOut) {
    StartCoroutine(Shake(fDelay, fDuration, fStrength, nVibrato, fRandomness, bFadeOut));
}

loom::Coroutine CameraController::Shake(float fDelay, float fDuration, float fStrength, int nVibrato,
                                        float fRandomness, bool bFadeOut) {
    // One wait for both cases: a wait of no seconds ends on the next frame, like NextFrame. (Two waits in
    // the branches of one if crash the browser toolchain's clang 14 at -O2.)
    co_await loom::WaitForSeconds{fDelay > 0 ? fDelay : 0.0f};
    loom::Camera* main = loom::Camera::main();
    if (!main) co_return;
    camShakeTweener =
        loom::Tweens::ShakePosition(main->transform(), fDuration, fStrength, nVibrato, fRandomness, bFadeOut);
}

void CameraController::ResetCameraPosition() {
    StopAllCoroutines();
    // A shake under way ends at once, its end state applied, before the start position is restored.
    camShakeTweener.Complete();
    transform()->setPosition(v3StartPos);
}

void CameraController::ResetCameraRotation() { transform()->setLocalEulerAngles(v3StartEulerAngles); }

void CameraController::LateUpdate() {
    if (!goPlayer || !bFollowingPlayer) return;
    const Vector3 target = goPlayer->transform()->position() + v3StartOffset;
    const Vector3 p = Vector3::SmoothDamp(transform()->position(), target, v3Velocity, fSmoothTime,
                                          loom::Mathf::Infinity, loom::Time::deltaTime());
    transform()->setPosition({0.0f, p.y, p.z});
}

LOOM_COMPONENT(CameraController) {
    r.Field("bFollowingPlayer", &CameraController::bFollowingPlayer);
    r.Field("fSmoothTime", &CameraController::fSmoothTime);
}

}  // namespace loomline
