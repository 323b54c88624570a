// Box helpers for renderers: carrying a local box into world space.
#pragma once

#include "platform/math/Bounds.h"
#include "platform/math/Matrix4x4.h"

namespace loom {

class BoundsUtil {
public:
    // The axis-aligned box around `local` after the affine transform `m` (exact for the box's corners).
    static Bounds Transform(const Bounds& local, const Matrix4x4& m);
};

}  // namespace loom
