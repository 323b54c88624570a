// Frustum: planes from the combined matrix (each clip inequality is a row combination), and the
// positive-vertex box test.
#include "platform/render/Frustum.h"

namespace loom {

Frustum Frustum::FromMatrix(const Matrix4x4& vp) {
    const Vector4 r0 = vp.GetRow(0), r1 = vp.GetRow(1), r2 = vp.GetRow(2), r3 = vp.GetRow(3);
    const Vector4 rows[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    Frustum f;
    for (int i = 0; i < 6; ++i) {
        const Vector3 n(rows[i].x, rows[i].y, rows[i].z);
        const float len = n.magnitude();
        f.planes_[i] = len > 0 ? Plane(n / len, rows[i].w / len) : Plane(Vector3::up(), 0.0f);
    }
    return f;
}

bool Frustum::Intersects(const Bounds& box) const {
    for (const Plane& p : planes_) {
        // The box corner furthest along the plane's normal; if even it is behind, the box is outside.
        const Vector3 e = box.extents;
        const float reach = e.x * (p.normal.x < 0 ? -p.normal.x : p.normal.x) +
                            e.y * (p.normal.y < 0 ? -p.normal.y : p.normal.y) +
                            e.z * (p.normal.z < 0 ? -p.normal.z : p.normal.z);
        if (p.GetDistanceToPoint(box.center) + reach < 0) return false;
    }
    return true;
}

bool Frustum::Contains(Vector3 point) const {
    for (const Plane& p : planes_)
        if (p.GetDistanceToPoint(point) < 0) return false;
    return true;
}

}  // namespace loom
