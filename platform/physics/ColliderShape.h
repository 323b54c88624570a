// ColliderShape: a collider's solid in world space (box, sphere or capsule) and the exact maths the game
// asks of it: its bounding box, the closest point to a position, and where a ray first enters it.
// Colliders describe themselves with Params in their own object's space; FromParams carries that into
// the world with the object's transform, scale included. Queries are answered with this maths rather than
// Bullet's iterative casts, so a ray that lands on a stair top reports that height exactly.
#pragma once

#include <cstdint>

#include "platform/math/Bounds.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace loom {

class Transform;

enum class ColliderKind : uint8_t { Box, Sphere, Capsule };

struct ColliderShape {
    // A collider's values as its data sets them, in its object's own space (before scale).
    struct Params {
        ColliderKind kind = ColliderKind::Box;
        Vector3 center;
        Vector3 size = Vector3::one();  // box: full edge lengths
        float radius = 0.5f;            // sphere, capsule
        float height = 2.0f;            // capsule: end to end, caps included
        int direction = 1;              // capsule: 0 along x, 1 along y, 2 along z
        bool operator==(const Params&) const = default;
    };

    ColliderKind kind = ColliderKind::Box;
    Vector3 position;                   // world centre
    Quaternion rotation;                // world rotation
    Vector3 halfExtents;                // box: half edge lengths, world units
    float radius = 0;                   // sphere, capsule: world units
    float halfSegment = 0;              // capsule: half the distance between its two cap centres
    int axis = 1;                       // capsule: its long axis in the rotated frame

    // Smallest extent a shape keeps, so a zero size never reaches the physics engine.
    static constexpr float kMinExtent = 1e-4f;

    // The params carried into the world by `t` (position, rotation and the absolute lossy scale).
    static ColliderShape FromParams(const Params& p, const Transform& t);

    // The capsule's long axis in world space (unit).
    Vector3 AxisDirection() const;
    // The world box around the solid.
    Bounds bounds() const;
    // The point of the solid nearest to p; p itself when it is inside.
    Vector3 ClosestPoint(Vector3 p) const;
    // Where a ray from `origin` along the unit `direction` first enters the solid within maxDistance.
    // A ray that starts inside the solid does not hit it.
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, float& distance, Vector3& normal) const;
};

}  // namespace loom
