// BoxCollider: its data fields (the shape itself is in the header).
#include "platform/physics/BoxCollider.h"

#include "platform/data/Reflect.h"

LOOM_COMPONENT(loom::BoxCollider) {
    r.Base<loom::Collider>();
    r.Field("size", &loom::BoxCollider::size);
}
