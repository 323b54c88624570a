// A sine swing of the hand's anchored position.
#include "game/ui/HandHintAnimator.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/data/Reflect.h"
#include "platform/ui/UIRect.h"

namespace loomline {

// Every frame sets the hand's x from a remembered centre plus a sine of the time since enabling.
// The centre is taken once, because a later enable may find the hand mid-swing and would shift its
// track.
void HandHintAnimator::OnEnable() {
    elapsed_ = 0;
    if (auto* r = GetComponent<loom::UIRect>(); r && !hasStart_) {
        startX_ = r->anchoredPosition.x;
        hasStart_ = true;
    }
}

void HandHintAnimator::Update() {
    auto* r = GetComponent<loom::UIRect>();
    if (!r || period <= 0) return;
    elapsed_ += loom::Time::unscaledDeltaTime();
    // With amplitude 120 and period 1.6 the offset is +120 at 0.4 s, 0 at 0.8 s and -120 at 1.2 s.
    r->anchoredPosition.x = startX_ + amplitude * std::sin(elapsed_ * 6.2831853f / period);
}

LOOM_COMPONENT(HandHintAnimator) {
    r.Field("amplitude", &HandHintAnimator::amplitude);
    r.Field("period", &HandHintAnimator::period);
}

}  // namespace loomline
