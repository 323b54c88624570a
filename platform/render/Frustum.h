// Frustum: the six planes of a camera's view volume, normals pointing inwards, for visibility tests.
#pragma once

#include "platform/math/Bounds.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Plane.h"

namespace loom {

class Frustum {
public:
    // From a projection × view matrix with the GL clip convention (-w ≤ x, y, z ≤ w), see Matrix4x4.
    // Planes in order: left, right, bottom, top, near, far.
    static Frustum FromMatrix(const Matrix4x4& viewProjection);

    // True when the box touches the volume. Conservative near the edges (a box just outside a corner
    // may count as inside), which is what culling wants.
    bool Intersects(const Bounds& box) const;
    bool Contains(Vector3 point) const;

    const Plane& plane(int i) const { return planes_[i]; }

private:
    Plane planes_[6];
};

}  // namespace loom
