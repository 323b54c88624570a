// FaceExpression: the face's mood, keyed by the clips as the float "Smile" (1 a broad smile, 0 a calm
// mouth, −1 a frown). After the animation step it bends the mouth joint to match: the mouth is an arc
// around its joint, so scaling the joint in y turns the arc's ends up (a smile), flattens it, or turns
// them down (a frown). A clip that keys no smile leaves the calm, slightly smiling mouth.
//
// On the model object, beside its Animator; the character and the spectators carry one each.
#pragma once

#include "platform/animation/ClipFloat.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace loom {
class Animator;
}

namespace loomline {

class FaceExpression : public loom::Component {
public:
    // The float the clips key the mood by; declaring it is what lets a clip file key it.
    static const loom::ClipFloat smileName;  // "Smile"
    static constexpr float kCalmBend = 0.3f;  // the mouth's y scale for a smile of 0

    // Scene data: the mouth joint. The Animator is the one on this object, found on the first frame.
    loom::Ref<loom::Transform> mouth;
    loom::Ref<loom::Animator> animator;

    void Start() override;
    void LateUpdate() override;

    // The mouth joint's y scale for a smile in [−1, 1] (outside values are clamped); never 0, so the
    // mouth never vanishes edge-on.
    static float BendFor(float smile);
};

}  // namespace loomline
