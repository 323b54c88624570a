// CapsuleCollider: its data fields (the shape itself is in the header).
#include "platform/physics/CapsuleCollider.h"

#include "platform/data/Reflect.h"

LOOM_COMPONENT(loom::CapsuleCollider) {
    r.Base<loom::Collider>();
    r.Field("radius", &loom::CapsuleCollider::radius);
    r.Field("height", &loom::CapsuleCollider::height);
    r.Field("direction", &loom::CapsuleCollider::direction);
}
