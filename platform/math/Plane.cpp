// Plane: construction and ray intersection.
#include "platform/math/Plane.h"

#include <cmath>

namespace loom {

// Builds planes and intersects rays with them; distance uses the normalised normal, keeping it in
// world units.
Plane::Plane(Vector3 inNormal, Vector3 inPoint) : normal(inNormal.normalized()) {
    distance = -Vector3::Dot(normal, inPoint);
}

Plane::Plane(Vector3 inNormal, float d) : normal(inNormal.normalized()), distance(d) {}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    const float vdot = Vector3::Dot(ray.direction, normal);
    const float ndot = -Vector3::Dot(ray.origin, normal) - distance;
    if (std::fabs(vdot) < 1e-6f) {
        enter = 0.0f;
        return false;
    }
    // For plane y = 0 and a ray from (0, 5, 0) straight down, -5 / -1 gives 5.
    enter = ndot / vdot;
    return enter > 0.0f;
}

}  // namespace loom
