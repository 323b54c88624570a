// ClothPlaneCollider: the plane in world space.
#include "platform/physics/ClothPlaneCollider.h"

#include "platform/core/Transform.h"
#include "platform/data/Reflect.h"

namespace loom {

// Derives the plane from the object's current transform on each call, so a moved or turned object
// carries its floor along.
Vector3 ClothPlaneCollider::worldPoint() const { return transform()->TransformPoint(center); }

Vector3 ClothPlaneCollider::worldNormal() const { return transform()->up(); }

}  // namespace loom

LOOM_COMPONENT(loom::ClothPlaneCollider) { r.Field("center", &loom::ClothPlaneCollider::center); }
