// Bounds: ray intersection by the slab method.
#include "platform/math/Bounds.h"

#include <cmath>
#include <utility>

#include "platform/math/Mathf.h"

namespace loom {

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    float tMin = 0.0f;
    float tMax = Mathf::Infinity;
    const Vector3 mn = min(), mx = max();
    for (int axis = 0; axis < 3; ++axis) {
        const float o = ray.origin[axis];
        const float d = ray.direction[axis];
        if (std::fabs(d) < 1e-12f) {
            // Parallel to this slab: inside it or never.
            if (o < mn[axis] || o > mx[axis]) return false;
            continue;
        }
        float t0 = (mn[axis] - o) / d;
        float t1 = (mx[axis] - o) / d;
        if (t0 > t1) std::swap(t0, t1);
        tMin = Mathf::Max(tMin, t0);
        tMax = Mathf::Min(tMax, t1);
        if (tMin > tMax) return false;
    }
    distance = tMin;
    return true;
}

}  // namespace loom
