// GroundObstacleController: an obstacle on the track that slides back and forth, spins, swings or slides
// while rolling. Obstacles inside a level template set themselves up when the level has been spawned and
// then wait their own short random delay, so that identical obstacles along a track move out of step.
// An effect object (isEffect) may be created after the level exists: it sets itself up on its first
// frame, moves in its parent's space and starts at once.
//
// The motion advances by one step per rendered frame, not by elapsed time: one sweep is exactly
// 100 x duration frames, and each end of a back-and-forth sweep holds the object still for one frame.
#pragma once

#include "game/level/MoveType.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/core/Subscriptions.h"

namespace loomline {

class LevelController;

class GroundObstacleController : public loom::Component {
public:
    // Scene data.
    MoveType moveType = MoveType::position;
    loom::Vector3 localMoveAmount;  // displacement (units) or rotation (degrees) of one full sweep
    float duration = 1.0f;          // one sweep lasts 100 x duration frames
    bool isEffect = false;

    // Set up from the level-spawned event (or the first frame of an effect).
    loom::Vector3 startingVector;   // position, or local Euler angles, at set-up
    loom::Vector3 deltaVector;      // change per step
    float step = 0.0f;
    float maxStep = 100.0f;         // multiplied by duration at every set-up, in place
    bool isGoingForward = true;
    bool canGo = false;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    // The set-up. A second run compounds: maxStep is multiplied by duration again (and rotateAndBack
    // draws a new random factor into duration), so the sweep gets longer while covering the same ground.
    void OnLevelSpawned();

private:
    loom::Coroutine WaitThenGo();
    void MoveBackAndForth();
    void Apply();
    void ApplyPosition();

    loom::Ref<LevelController> hub_;  // the hub subscribed to, so OnDisable leaves the same one
    loom::Subscriptions subscriptions_;  // what this component hears while enabled
};

}  // namespace loomline
