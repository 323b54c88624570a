// SphereCollider: its data fields (the shape itself is in the header).
#include "platform/physics/SphereCollider.h"

#include "platform/data/Reflect.h"

LOOM_COMPONENT(loom::SphereCollider) {
    r.Base<loom::Collider>();
    r.Field("radius", &loom::SphereCollider::radius);
}
