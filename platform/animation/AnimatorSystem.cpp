// AnimatorSystem: one Evaluate per enabled Animator per frame.
#include "platform/animation/AnimatorSystem.h"

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace loom {

void AnimatorSystem::Animate() {
    // By index: an Animator made while posing (none is) would join the next frame.
    const auto& all = Animator::All();
    for (std::size_t i = 0; i < all.size(); ++i) {
        Animator* a = all[i];
        if (!a->gameObject() || a->scene() != &scene_ || !a->isActiveAndEnabled()) continue;
        a->Evaluate(Time::deltaTime());
    }
}

}  // namespace loom
