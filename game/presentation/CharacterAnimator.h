// CharacterAnimator: the parameters and states of the character's animator
// (assets/animators/Character.json) that the game sets, each interned once. A misspelt constant does
// not compile; a constant the animator file does not declare is refused when the character's template
// loads (AnimController's data check), with the file and the component's place in it.
#pragma once

#include <array>

#include "platform/animation/AnimatorId.h"

namespace loomline::CharacterAnimator {

// Bools.
inline const loom::AnimatorId IsWalking{"IsWalking"};
inline const loom::AnimatorId HaveDress{"HaveDress"};
inline const loom::AnimatorId Gliding{"Gliding"};
// Triggers.
inline const loom::AnimatorId StartWalk{"StartWalk"};
inline const loom::AnimatorId StopWalk{"StopWalk"};
inline const loom::AnimatorId Fall{"Fall"};
inline const loom::AnimatorId Stumble{"Stumble"};
inline const loom::AnimatorId Cheer{"Cheer"};
inline const loom::AnimatorId Disappoint{"Disappoint"};
inline const loom::AnimatorId Fail{"Fail"};
inline const loom::AnimatorId FinishAnimation{"FinishAnimation"};
// States.
inline const loom::AnimatorId Walk{"Walk"};

// What the data check holds against the animator.
inline const std::array<const loom::AnimatorId*, 11> kParameters{
    &IsWalking, &HaveDress, &Gliding, &StartWalk, &StopWalk, &Fall, &Stumble, &Cheer, &Disappoint, &Fail,
    &FinishAnimation};
inline const std::array<const loom::AnimatorId*, 1> kStates{&Walk};

}  // namespace loomline::CharacterAnimator
