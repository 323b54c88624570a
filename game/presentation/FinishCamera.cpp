// FinishCamera: taking over at the staircase, the swing round, and keeping out of the steps.
#include "game/presentation/FinishCamera.h"

#include "game/flow/GameMotor.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/level/FinishStairsController.h"
#include "game/level/LevelSpawner.h"
#include "game/presentation/CamFollower.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/data/Reflect.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace loomline {

using loom::Bounds;
using loom::Mathf;
using loom::Quaternion;
using loom::Vector3;

namespace {
constexpr float kStepMargin = 0.8f;  // world units between the camera and a step's faces
Vector3 Direction(float yawDeg, float elevationDeg) {
    const float y = yawDeg * Mathf::Deg2Rad, e = elevationDeg * Mathf::Deg2Rad;
    return {Mathf::Sin(y) * Mathf::Cos(e), Mathf::Sin(e), Mathf::Cos(y) * Mathf::Cos(e)};
}
}  // namespace

void FinishCamera::OnEnable() {
    motor_ = GameMotor::Instance;
    if (motor_) subscriptions_ += motor_->OnPrepareNewGame.Add(this, &FinishCamera::OnPrepareNewGame);
    hub_ = LevelManager::Hub();
    if (hub_) {
        subscriptions_ += hub_->OnLevelCompleted.Add(this, &FinishCamera::OnLevelCompleted);
        subscriptions_ += hub_->OnLevelFailed.Add(this, &FinishCamera::OnLevelFailed);
    }
}

void FinishCamera::OnDisable() {
    subscriptions_.Clear();
    motor_ = nullptr;
    hub_ = nullptr;
}

void FinishCamera::OnPrepareNewGame(bool) {
    engaged_ = false;
    frozen_ = false;
}

// A completion always means the staircase, even if she reached it some way the lead did not see.
void FinishCamera::OnLevelCompleted() {
    const CamFollower* follower = CamFollower::Instance;
    if (const loom::Transform* character = follower ? follower->objectToFollow.get() : nullptr)
        if (!engaged_ && !frozen_) Engage(*character);
}

void FinishCamera::OnLevelFailed() { frozen_ = true; }

void FinishCamera::LateUpdate() {
    if (frozen_) return;
    const CamFollower* follower = CamFollower::Instance;
    const loom::Transform* character = follower ? follower->objectToFollow.get() : nullptr;
    if (!character) return;
    if (!engaged_) {
        Bounds stairs;
        if (!Staircase(stairs) || character->position().z < stairs.min().z - lead) return;
        Engage(*character);
    }
    Place(*character);
}

bool FinishCamera::Staircase(Bounds& all) const {
    bool any = false;
    for (const loom::Ref<loom::Renderer>& step : Steps()) {
        const loom::Renderer* r = step.get();
        if (!r) continue;
        if (any) all.Encapsulate(r->bounds());
        else all = r->bounds();
        any = true;
    }
    return any;
}

// The steps are looked for again only when the platform is another or has other children: walking its
// children's components every frame cost more than the rest of the camera's work.
const std::vector<loom::Ref<loom::Renderer>>& FinishCamera::Steps() const {
    const LevelSpawner* spawner = LevelSpawner::Instance;
    const loom::Transform* platform = spawner ? spawner->finishPlatform.get() : nullptr;
    const int children = platform ? platform->childCount() : -1;
    if (platform == stepsOf_.get() && children == stepsChildren_) return steps_;
    stepsOf_ = const_cast<loom::Transform*>(platform);
    stepsChildren_ = children;
    steps_.clear();
    for (int i = 0; i < children; ++i) {
        const loom::GameObject* step = platform->GetChild(i)->gameObject();
        loom::Renderer* r = step->GetComponent<loom::Renderer>();
        if (r && step->GetComponent<FinishStairsController>()) steps_.push_back(r);
    }
    return steps_;
}

Vector3 FinishCamera::LookPoint(const loom::Transform& character) {
    return character.position() + Vector3(0.0f, 0.9f, 0.0f);
}

// The swing starts from wherever the follower left the camera, read as an angle round her.
void FinishCamera::Engage(const loom::Transform& character) {
    engaged_ = true;
    elapsed_ = 0;
    look_ = LookPoint(character);
    const loom::Transform& self = *transform();
    const Vector3 offset = self.position() - look_;
    startDistance_ = Mathf::Max(offset.magnitude(), 0.5f);
    startYaw_ = Mathf::Atan2(offset.x, offset.z) * Mathf::Rad2Deg;
    startElevation_ = Mathf::Asin(Mathf::Clamp(offset.y / startDistance_, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    startRotation_ = self.rotation();
    const loom::Camera* cam = GetComponent<loom::Camera>();
    startFov_ = cam ? cam->fieldOfView : fieldOfView;
}

void FinishCamera::Place(const loom::Transform& character) {
    const float dt = loom::Time::deltaTime();
    elapsed_ += dt;
    const float b = Mathf::SmoothStep(0.0f, 1.0f, elapsed_ / Mathf::Max(blendTime, 1e-3f));
    // The point looked at trails her a little, so a landing does not jolt the picture.
    look_ = Vector3::Lerp(look_, LookPoint(character), 1.0f - Mathf::Exp(-12.0f * dt));
    const float drift = sway * Mathf::Sin(Mathf::Max(elapsed_ - blendTime, 0.0f) * 0.45f);
    const float yawNow = Mathf::LerpAngle(startYaw_, yaw + drift, b);
    const float elevationNow = Mathf::Lerp(startElevation_, elevation, b);
    const float distanceNow = Mathf::Lerp(startDistance_, distance, b);
    const Vector3 position = ClearOfSteps(look_ + Direction(yawNow, elevationNow) * distanceNow);
    loom::Transform& self = *transform();
    self.setPosition(position);
    const Quaternion look = Quaternion::LookRotation(look_ - position, Vector3::up());
    self.setRotation(Quaternion::Slerp(startRotation_, look, b));
    if (loom::Camera* cam = GetComponent<loom::Camera>()) cam->fieldOfView = Mathf::Lerp(startFov_, fieldOfView, b);
}

Vector3 FinishCamera::OutOf(const Bounds& step, Vector3 position) {
    const Vector3 lo = step.min() - Vector3::one() * kStepMargin, hi = step.max() + Vector3::one() * kStepMargin;
    const bool inside = position.x > lo.x && position.x < hi.x && position.y > lo.y && position.y < hi.y &&
                        position.z > lo.z && position.z < hi.z;
    if (inside) position.y = hi.y;
    return position;
}

Vector3 FinishCamera::ClearOfSteps(Vector3 position) const {
    const std::vector<loom::Ref<loom::Renderer>>& steps = Steps();
    // Lifting out of one step can put it into the one above, so the steps are walked bottom-up twice.
    for (int pass = 0; pass < 2; ++pass)
        for (auto it = steps.rbegin(); it != steps.rend(); ++it)
            if (const loom::Renderer* r = it->get()) position = OutOf(r->bounds(), position);
    return position;
}

LOOM_COMPONENT(FinishCamera) {
    r.Field("yaw", &FinishCamera::yaw);
    r.Field("elevation", &FinishCamera::elevation);
    r.Field("distance", &FinishCamera::distance);
    r.Field("fieldOfView", &FinishCamera::fieldOfView);
    r.Field("blendTime", &FinishCamera::blendTime);
    r.Field("lead", &FinishCamera::lead);
    r.Field("sway", &FinishCamera::sway);
}

}  // namespace loomline
