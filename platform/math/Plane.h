// An infinite plane: points p with Dot(normal, p) + distance == 0, normal of unit length.
#pragma once

#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"

namespace loom {

struct Plane {
    Vector3 normal = Vector3::up();
    float distance = 0.0f;

    Plane() = default;
    Plane(Vector3 inNormal, Vector3 inPoint);
    Plane(Vector3 inNormal, float d);

    // Signed: positive on the side the normal points to.
    constexpr float GetDistanceToPoint(Vector3 p) const { return Vector3::Dot(normal, p) + distance; }
    constexpr bool GetSide(Vector3 p) const { return GetDistanceToPoint(p) > 0.0f; }
    constexpr Vector3 ClosestPointOnPlane(Vector3 p) const { return p - normal * GetDistanceToPoint(p); }
    // True with the distance along the ray when it hits the plane in front of its origin; false (and
    // enter 0) when it runs parallel, and false with a negative enter when the plane lies behind.
    bool Raycast(const Ray& ray, float& enter) const;
};

}  // namespace loom
