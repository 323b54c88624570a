// CamFollower: the camera's modes and its per-frame placement.
#include "game/presentation/CamFollower.h"

#include "game/flow/GameMotor.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/data/Reflect.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"

namespace loomline {

using loom::Mathf;
using loom::Quaternion;
using loom::Time;
using loom::Vector3;

void CamFollower::Awake() {
    Instance = this;
    CameraFollow::Install(this);
}

// Only the target changes; the camera does not jump, but closes the distance over the following
// frames in Update.
void CamFollower::FollowObject(loom::Transform* target) { objectToFollow = target; }

// Has to arrive before the level's failure event: OnLevelFailed reads this flag once to decide
// whether to set up the swoop.
void CamFollower::DressFailed() { IsObstacleFailed = true; }

void CamFollower::OnDestroy() {
    // A camera that has already been replaced must not clear its successor's entry.
    if (Instance == this) Instance = nullptr;
    CameraFollow::Uninstall(this);
}

void CamFollower::OnEnable() {
    motor_ = GameMotor::Instance;
    if (motor_) subscriptions_ += motor_->OnPrepareNewGame.Add(this, &CamFollower::OnPrepareNewGame);
    hub_ = LevelManager::Hub();
    if (hub_) {
        subscriptions_ += hub_->OnLevelCompleted.Add(this, &CamFollower::OnLevelCompleted);
        subscriptions_ += hub_->OnLevelFailed.Add(this, &CamFollower::OnLevelFailed);
        subscriptions_ += hub_->OnPlayerAtPodiumWhenLevelFinished.Add(this, &CamFollower::OnPlayerAtFinish);
        subscriptions_ += hub_->OnPlayerAtLowerFinish.Add(this, &CamFollower::OnPlayerAtFinish);
    }
}

void CamFollower::OnDisable() {
    subscriptions_.Clear();
    motor_ = nullptr;
    hub_ = nullptr;
}

// A rematch and a new game are reset alike, so the argument is ignored. The values set here
// replace those from the scene data; objectToFollow is left alone, as the spawner sets it.
void CamFollower::OnPrepareNewGame(bool) {
    isRotating = false;
    isLevelFailed = false;
    isLevelCompleted = false;
    angle = 180.0f;
    isFollowingPlayer = true;
    cam = GetComponent<loom::Camera>();
    offsetDirection = kTrailDirection;
    transform()->setRotation(Quaternion::Euler(kStartEuler));
    transform()->setPosition(kStartPosition);
    IsObstacleFailed = false;
    lookSpeed = 7.5f;
    distance = 8.5f;
}

void CamFollower::OnLevelCompleted() {
    isLevelCompleted = true;
    // After a failure the distance chosen there stays, such as the 1.5 of a dress failure.
    if (!isLevelFailed) distance = 6.0f;
}

void CamFollower::OnLevelFailed() {
    isLevelFailed = true;
    if (!IsObstacleFailed) return;
    distance = 1.5f;
    offsetDirection = kDressFailDirection;
    lookSpeed = 4.0f;
    // The tilt is set at once while the position glides in at the slower lookSpeed. Trail never
    // turns the camera, so this angle holds as long as it is trailing.
    transform()->setRotation(Quaternion::Euler(kDressFailEuler));
}

void CamFollower::OnPlayerAtFinish() { isRotating = true; }

void CamFollower::Update() {
    if (isLevelCompleted) isFollowingPlayer = false;
    // Circle has to run before the goal is worked out, so that the new offset already counts in
    // this frame.
    if (isRotating) Circle();
    if (isLevelFailed && !IsObstacleFailed) return;  // frozen where the failure found it
    loom::Transform& self = *transform();
    loom::Transform* target = objectToFollow.get();
    if (target) {
        // With the trailing values and the character at the origin, the goal is about 6.4 up and
        // 5.6 behind (8.5 times the direction).
        const Vector3 goal = target->position() + offsetDirection * distance;
        if (isFollowingPlayer) Trail(self, goal);
        else LookAt(self, target->position());
    }
    // Written every frame the camera is not frozen, so a field of view set elsewhere does not
    // last.
    if (loom::Camera* c = cam.get()) c->fieldOfView = kFieldOfView;
}

void CamFollower::Circle() {
    // At 10 degrees per second a full circle takes 36 seconds. The angle starts at 180, where sine
    // is 0 and cosine -1, so the circling begins straight behind the character.
    angle += kCircleSpeed * Time::deltaTime();
    const float rad = angle * Mathf::Deg2Rad;
    // The height factor swings between 0.7 and 1.2, ten seconds up and ten down. The horizontal
    // part has length 1, so at distance 6 the circle's radius is 6 and its height 4.2 to 7.2.
    const float h = 0.7f + Mathf::PingPong(Time::time() / 20.0f, 0.5f);
    offsetDirection = Vector3(Mathf::Sin(rad), h, Mathf::Cos(rad));
}

// Along and above the track the camera closes the gap at lookSpeed, sideways at half of it.
void CamFollower::Trail(loom::Transform& self, const Vector3& goal) const {
    const float dt = Time::deltaTime();
    const Vector3 p = self.position();
    // At 60 frames per second and lookSpeed 7.5, each frame closes 0.125 of the gap in height and
    // along the track, but only 0.0625 sideways.
    self.setPosition({Mathf::Lerp(p.x, goal.x, dt * lookSpeed * 0.5f), Mathf::Lerp(p.y, goal.y, dt * lookSpeed),
                      Mathf::Lerp(p.z, goal.z, dt * lookSpeed)});
}

// Towards the offset goal and turning to face the character. Before the completion the approach is
// paced by the fixed step, not the frame time.
void CamFollower::LookAt(loom::Transform& self, const Vector3& targetPosition) const {
    const float f = isLevelCompleted ? Time::deltaTime() : Time::fixedDeltaTime();
    const Vector3 goal = targetPosition + offsetDirection * distance;
    self.setPosition(Vector3::Lerp(self.position(), goal, f * 1.2f));
    // Taken from the position after the move, so the camera aims from where it now stands.
    const Quaternion look = Quaternion::LookRotation(targetPosition - self.position(), Vector3::up());
    self.setRotation(Quaternion::Lerp(self.rotation(), look, Time::fixedDeltaTime() * 5.0f));
}

LOOM_COMPONENT(CamFollower) {
    r.Field("objectToFollow", &CamFollower::objectToFollow);
    r.Field("offsetDirection", &CamFollower::offsetDirection);
    r.Field("isFollowingPlayer", &CamFollower::isFollowingPlayer);
    r.Field("lookSpeed", &CamFollower::lookSpeed);
    r.Field("distance", &CamFollower::distance);
    r.Field("cam", &CamFollower::cam);
    r.Field("isLevelFailed", &CamFollower::isLevelFailed);
    r.Field("isLevelCompleted", &CamFollower::isLevelCompleted);
    r.Field("angle", &CamFollower::angle);
    r.Field("isRotating", &CamFollower::isRotating);
    r.Field("IsObstacleFailed", &CamFollower::IsObstacleFailed);
}

}  // namespace loomline
