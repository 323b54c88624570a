// BoundsUtil: the transformed centre plus the absolute matrix applied to the extents, which is the
// tight box around the eight transformed corners without visiting them.
#include "platform/render/BoundsUtil.h"

#include <cmath>

namespace loom {

Bounds BoundsUtil::Transform(const Bounds& local, const Matrix4x4& m) {
    const Vector3 c = m.MultiplyPoint3x4(local.center);
    const Vector3 e = local.extents;
    Vector3 out;
    for (int row = 0; row < 3; ++row)
        out[row] = std::fabs(m(row, 0)) * e.x + std::fabs(m(row, 1)) * e.y + std::fabs(m(row, 2)) * e.z;
    Bounds b;
    b.center = c;
    b.extents = out;
    return b;
}

}  // namespace loom
