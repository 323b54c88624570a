// FaceExpression: the float "Smile" of the playing clips, as the bend of the mouth.
#include "game/presentation/FaceExpression.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/data/Reflect.h"

namespace loomline {

// Each frame, after the animation, the clips' smile value is read from the Animator and written as
// the mouth joint's y scale.
const loom::ClipFloat FaceExpression::smileName{"Smile"};

void FaceExpression::Start() {
    if (!animator) animator = gameObject()->GetComponent<loom::Animator>();
}

// The size runs from kCalmBend to 1 and the sign picks the direction: 0.5 gives 0.3 + 0.7 * 0.5 =
// 0.65, and -0.5 gives -0.65. Zero counts as a smile, giving 0.3.
float FaceExpression::BendFor(float smile) {
    const float s = std::clamp(smile, -1.0f, 1.0f);
    const float bend = kCalmBend + (1 - kCalmBend) * std::fabs(s);
    return s < 0 ? -bend : bend;
}

void FaceExpression::LateUpdate() {
    const loom::Animator* a = animator.get();
    loom::Transform* m = mouth.get();
    if (!a || !m) return;
    m->setLocalScale({1, BendFor(a->GetFloat(smileName)), 1});
}

LOOM_COMPONENT(FaceExpression) { r.Field("mouth", &FaceExpression::mouth); }

}  // namespace loomline
