// Vector4: lengths and motion helpers.
#include "platform/math/Vector4.h"

#include <cmath>

namespace loom {

// Computes 4D lengths and stepping with w counted like the other components.
float Vector4::magnitude() const { return std::sqrt(sqrMagnitude()); }

Vector4 Vector4::normalized() const {
    const float m = magnitude();
    return m > 1e-5f ? *this / m : zero();
}

Vector4 Vector4::MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta) {
    const Vector4 toTarget = target - current;
    const float sqDist = toTarget.sqrMagnitude();
    // The zero test keeps the division below valid; the second test lands on the target instead of
    // stepping past it.
    if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + toTarget / std::sqrt(sqDist) * maxDistanceDelta;
}

}  // namespace loom
