// RopeCollisionController: on a piece of rope thrown off the dress. One second after the piece has left
// every camera's view its collider is switched off, so pieces lying behind the character cost the
// physics nothing. Coming back into view does not cancel the switch-off; leaving the view again restarts
// the one-second wait. A piece taken again from the pool of thrown pieces starts over as a new one does,
// its collider on.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace loom {
class Collider;
}

namespace loomline {

class RopeCollisionController : public loom::Component {
public:
    static constexpr float kDisableDelay = 1.0f;  // seconds out of view

    loom::Ref<loom::Collider> collider;     // the piece's own collider, cached on the first frame
    loom::CoroutineHandle colliderDisabler;  // the pending switch-off, if any

    void Start() override;
    void OnEnable() override;
    void OnBecameInvisible() override;

private:
    loom::Coroutine WaitThenDisableCollider();
};

}  // namespace loomline
