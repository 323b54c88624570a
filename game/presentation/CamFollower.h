// CamFollower: places the gameplay camera. During a run it trails the character from behind and above,
// catching up smoothly (more softly sideways than along and above the track). Once the level is
// completed it stops trailing, comes closer and turns to keep the character in view; when the character
// rests on a finish step or the podium it circles it slowly, bobbing up and down. A dress failure swoops
// the camera in over the character, which it keeps following; any other failure freezes it.
//
// Single instance (CamFollower::Instance, set in Awake) on the camera's object, next to its Camera. The
// level spawner hands it the new character every level (objectToFollow); the dress sets
// IsObstacleFailed on its game over. Both reach it as the CameraFollow.
#pragma once

#include "game/flow/CameraFollow.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"
#include "platform/core/Subscriptions.h"

namespace loom {
class Camera;
}

namespace loomline {

class GameMotor;
class LevelController;

class CamFollower : public loom::Component, public CameraFollow {
public:
    static inline loom::PerContext<CamFollower*> Instance;

    // Where the camera stands right after a preparation, and how it looks down the track.
    static constexpr loom::Vector3 kStartPosition{0.0f, 8.0f, -13.0f};
    static constexpr loom::Vector3 kStartEuler{35.0f, 0.0f, 0.0f};
    // A unit vector about 48.6 degrees above the backward direction.
    static constexpr loom::Vector3 kTrailDirection{0.0f, 0.7500988f, -0.6613258f};
    // After a dress failure: 2.25 units above and 0.3 ahead of the character (with distance 1.5).
    static constexpr loom::Vector3 kDressFailDirection{0.0f, 1.5f, 0.2f};
    static constexpr loom::Vector3 kDressFailEuler{30.0f, 0.0f, 0.0f};
    static constexpr float kFieldOfView = 80.0f;
    static constexpr float kCircleSpeed = 10.0f;  // degrees per second

    loom::Ref<loom::Transform> objectToFollow;
    loom::Vector3 offsetDirection = loom::Vector3::zero();
    bool isFollowingPlayer = false;
    float lookSpeed = 1.2f;
    float distance = 15.0f;
    loom::Ref<loom::Camera> cam;
    bool isLevelFailed = false;
    bool isLevelCompleted = false;
    float angle = 180.0f;  // degrees around the character; 180 is straight behind it
    bool isRotating = false;
    bool IsObstacleFailed = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    // CameraFollow: objectToFollow ← target; IsObstacleFailed ← true.
    void FollowObject(loom::Transform* target) override;
    void DressFailed() override;

    // Handlers.
    void OnPrepareNewGame(bool bIsRematch);
    void OnLevelCompleted();
    void OnLevelFailed();
    void OnPlayerAtFinish();

private:
    void Circle();
    void Trail(loom::Transform& self, const loom::Vector3& target) const;
    void LookAt(loom::Transform& self, const loom::Vector3& target) const;

    // The sources subscribed to, so OnDisable leaves the same ones.
    loom::Ref<GameMotor> motor_;
    loom::Ref<LevelController> hub_;
    loom::Subscriptions subscriptions_;  // what this component hears while enabled
};

}  // namespace loomline
