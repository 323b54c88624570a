// GroundObstacleController: set-up, start delay and the per-frame motion step of a moving obstacle.
#include "game/level/GroundObstacleController.h"

#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/data/Reflect.h"

namespace loomline {

using loom::Vector3;

namespace {
// A roll of one degree per this much slide makes the obstacle look like it rolls without slipping.
constexpr float kRollDivisor = 0.019199f;
}  // namespace

void GroundObstacleController::OnEnable() {
    hub_ = LevelManager::Hub();
    if (hub_) subscriptions_ += hub_->OnLevelSpawned.Add(this, &GroundObstacleController::OnLevelSpawned);
}

void GroundObstacleController::OnDisable() {
    subscriptions_.Clear();
    hub_ = nullptr;
}

void GroundObstacleController::Start() {
    if (isEffect) OnLevelSpawned();
}

void GroundObstacleController::OnLevelSpawned() {
    // An obstacle of the level being cleared still hears the next level's spawn. It must not set off:
    // its start delay would take a draw from the generator that the new level was seeded for.
    if (gameObject()->IsBeingDestroyed()) return;
    float d = duration;
    if (moveType == MoveType::rotateAndBack) {
        d *= loom::Random::Range(0.5f, 2.0f);
        duration = d;
    }
    const float m = maxStep;
    maxStep = m * d;
    deltaVector = localMoveAmount / (m * d);

    loom::Transform* t = transform();
    if (moveType == MoveType::rotation || moveType == MoveType::rotateAndBack)
        startingVector = t->localEulerAngles();
    else
        startingVector = isEffect ? t->localPosition() : t->position();

    if (isEffect) canGo = true;
    else StartCoroutine(WaitThenGo());
}

// The spin starts with the next frame; every other motion waits its own random moment first.
loom::Coroutine GroundObstacleController::WaitThenGo() {
    if (moveType != MoveType::rotation) {
        const float longest = duration < 2.0f ? duration : 2.0f;
        co_await loom::WaitForSeconds{loom::Random::Range(0.0f, longest)};
    }
    canGo = true;
}

void GroundObstacleController::Update() {
    if (!canGo) return;
    if (moveType == MoveType::rotation) {
        step += 1.0f;
        Apply();
        return;
    }
    MoveBackAndForth();
}

void GroundObstacleController::MoveBackAndForth() {
    if (step < maxStep && isGoingForward) {
        step += 1.0f;
        Apply();
    } else if (step <= 0.0f) {
        isGoingForward = !isGoingForward;  // the still frame at the start end
    } else if (isGoingForward) {
        isGoingForward = false;            // the still frame at the far end
    } else {
        step -= 1.0f;
        Apply();
    }
}

void GroundObstacleController::Apply() {
    loom::Transform* t = transform();
    switch (moveType) {
        case MoveType::position:
            ApplyPosition();
            break;
        case MoveType::rotation:
        case MoveType::rotateAndBack:
            t->setLocalEulerAngles(startingVector + deltaVector * step);
            break;
        case MoveType::positionWithRolling: {
            ApplyPosition();
            const Vector3 roll = (deltaVector * step - startingVector) / kRollDivisor;
            // Sliding sideways rolls about the backward axis; sliding along the track, about the right one.
            if (deltaVector.x != 0.0f) t->setLocalEulerAngles(Vector3(0.0f, 0.0f, -roll.x));
            else t->setLocalEulerAngles(Vector3(roll.z, 0.0f, 0.0f));
            break;
        }
    }
}

void GroundObstacleController::ApplyPosition() {
    const Vector3 p = startingVector + deltaVector * step;
    if (isEffect) transform()->setLocalPosition(p);
    else transform()->setPosition(p);
}

LOOM_ENUM(MoveType, position, rotation, rotateAndBack, positionWithRolling)

LOOM_COMPONENT(GroundObstacleController) {
    r.Field("moveType", &GroundObstacleController::moveType);
    r.Field("localMoveAmount", &GroundObstacleController::localMoveAmount);
    r.Field("duration", &GroundObstacleController::duration);
    r.Field("isEffect", &GroundObstacleController::isEffect);
}

}  // namespace loomline
