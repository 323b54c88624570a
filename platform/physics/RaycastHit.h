// RaycastHit: what a ray met first — where, facing which way, how far along the ray, and which collider.
// The references read as null once their target is destroyed, so a hit may be kept across frames.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace loom {

struct RaycastHit {
    Vector3 point;              // world position of the hit
    Vector3 normal;             // unit surface normal there, pointing back towards the ray
    float distance = 0;         // from the ray's origin, world units
    Ref<Collider> collider;
    Ref<Transform> transform;   // the collider's transform
    Ref<Rigidbody> rigidbody;   // the collider's body, if it has one
};

}  // namespace loom
