// Vector3: lengths, angles, projections and motion helpers.
#include "platform/math/Vector3.h"

#include <cmath>

#include "platform/math/Mathf.h"

namespace loom {

// Implements the Vector3 operations that need a square root, trigonometry or several steps. The
// functions keep no state between calls; SmoothDamp relies on the caller passing the same velocity
// back each step.
float Vector3::magnitude() const { return std::sqrt(sqrMagnitude()); }

Vector3 Vector3::normalized() const {
    const float m = magnitude();
    return m > 1e-5f ? *this / m : zero();
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    const Vector3 toTarget = target - current;
    const float sqDist = toTarget.sqrMagnitude();
    // Snapping to the target prevents overshoot, and the zero test prevents a division by zero
    // below. A negative delta never snaps at a distance: from the origin towards (3, 0, 0) with −1
    // it gives (−1, 0, 0).
    if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + toTarget / std::sqrt(sqDist) * maxDistanceDelta;
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    if (v.sqrMagnitude() > maxLength * maxLength) return v.normalized() * maxLength;
    return v;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the ratio of parallel vectors just past 1, where acos would return NaN.
    const float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    const float sign = Mathf::Sign(Dot(axis, Cross(from, to)));
    return Angle(from, to) * sign;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    const float sqrMag = onNormal.sqrMagnitude();
    if (sqrMag < 1e-30f) return zero();
    return onNormal * (Dot(v, onNormal) / sqrMag);
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                            float deltaTime) {
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // A polynomial approximation of e^(−x), the decay over this step.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    // Saved because target is overwritten below, while the overshoot test needs the real one.
    const Vector3 originalTo = target;
    Vector3 change = current - target;
    // Cap the speed by capping how far behind the target we may be.
    const float maxChange = maxSpeed * smoothTime;
    const float sqDist = change.sqrMagnitude();
    if (sqDist > maxChange * maxChange) change = change / std::sqrt(sqDist) * maxChange;
    // Shifts the working target to match the capped change, so current − target stays equal to it.
    target = current - change;
    const Vector3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    Vector3 output = target + (change + temp) * exp;
    // Went past the target: stop on it, at rest.
    if (Dot(originalTo - current, output - originalTo) > 0.0f) {
        output = originalTo;
        velocity = zero();
    }
    return output;
}

}  // namespace loom
