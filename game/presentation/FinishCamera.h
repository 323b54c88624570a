// FinishCamera: the picture of the run's payoff. From the moment the character nears the finish
// staircase (the last platform) to the landing and on through the finish screen, it takes the camera
// from the follower and swings it round to a pulled-back three-quarter view from in front and to the
// right, looking back up at her: she and the step she stands on fill the middle of the picture, the
// steps' multipliers read on their front faces, and the steps below her stand lower than the line of
// sight. The camera is kept out of every step. For the rest of the run it does nothing, so the
// follower's trail stays exactly as it is.
//
// On the camera's object, next to CamFollower; it writes the camera after the follower (LateUpdate).
// A failure while it holds the camera leaves it where it is (the follower freezes it the same way); the
// next preparation gives the camera back.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Bounds.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/core/Subscriptions.h"

namespace loom {
class Renderer;
}

namespace loomline {

class GameMotor;
class LevelController;

class FinishCamera : public loom::Component {
public:
    // Scene data.
    float yaw = 32.0f;          // degrees round her, 0 straight in front (+z), positive to her right (+x)
    float elevation = 24.0f;    // degrees above her
    float distance = 11.0f;     // world units from the point it looks at
    float fieldOfView = 60.0f;  // degrees, vertical
    float blendTime = 1.2f;     // seconds of the swing from the follower's view
    float lead = 3.0f;          // world units before the first finish step at which it takes over
    float sway = 7.0f;          // degrees it drifts either way once framed, for a living picture

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    bool engaged() const { return engaged_; }

    // Handlers.
    void OnPrepareNewGame(bool isRematch);
    void OnLevelCompleted();
    void OnLevelFailed();

    // Where a camera at `position` must stand instead to be out of `step` (a margin above its top).
    static loom::Vector3 OutOf(const loom::Bounds& step, loom::Vector3 position);

private:
    // The union of the finish steps' boxes; false when there is no finish platform.
    bool Staircase(loom::Bounds& all) const;
    void Engage(const loom::Transform& character);
    void Place(const loom::Transform& character);
    loom::Vector3 ClearOfSteps(loom::Vector3 position) const;
    // The renderers of the finish platform's steps (children with a FinishStairsController), in order.
    const std::vector<loom::Ref<loom::Renderer>>& Steps() const;
    static loom::Vector3 LookPoint(const loom::Transform& character);

    bool engaged_ = false;
    bool frozen_ = false;
    float elapsed_ = 0;
    float startYaw_ = 0, startElevation_ = 0, startDistance_ = 0, startFov_ = 80.0f;
    loom::Quaternion startRotation_;
    loom::Vector3 look_;
    loom::Ref<GameMotor> motor_;
    loom::Ref<LevelController> hub_;
    loom::Subscriptions subscriptions_;  // what this component hears while enabled
    // What Steps() found, and for which platform and child count.
    mutable std::vector<loom::Ref<loom::Renderer>> steps_;
    mutable loom::Ref<loom::Transform> stepsOf_;
    mutable int stepsChildren_ = -2;
};

}  // namespace loomline
