// Collider: joining and leaving the physics world, and the world-space shape.
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/data/Reflect.h"

namespace loom {

// Keeps the collider registered with its scene's physics world while enabled, and computes its
// world shape and its body from the current transforms on each call.
Collider::~Collider() {
    if (world_) world_->Unregister(this);
}

void Collider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Of(scene())) w->Register(this);
}

void Collider::OnDisable() {
    if (world_) world_->Unregister(this);
}

ColliderShape Collider::worldShape() const { return ColliderShape::FromParams(params(), *transform()); }

// The search starts at the collider's own object and passes over disabled bodies, so a collider
// under a disabled Rigidbody belongs to the next enabled one above.
Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* t = transform(); t; t = t->parent()) {
        Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>();
        if (rb && rb->isActiveAndEnabled()) return rb;
    }
    return nullptr;
}

}  // namespace loom

LOOM_COMPONENT(loom::Collider) {
    r.Field("center", &loom::Collider::center);
    r.Field("isTrigger", &loom::Collider::isTrigger);
}
