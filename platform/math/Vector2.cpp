// Vector2: lengths, angles and motion helpers.
#include "platform/math/Vector2.h"

#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/math/Vector3.h"

namespace loom {

// Computes 2D lengths directly and sends the angle and motion helpers through Vector3, where
// inputs widen with z = 0 and results narrow by dropping z.
float Vector2::magnitude() const { return std::sqrt(sqrMagnitude()); }

Vector2 Vector2::normalized() const {
    const float m = magnitude();
    return m > 1e-5f ? *this / m : zero();
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    return Vector3::MoveTowards(current, target, maxDistanceDelta);
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
    return Vector3::ClampMagnitude(v, maxLength);
}

float Vector2::Angle(Vector2 from, Vector2 to) { return Vector3::Angle(from, to); }

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    // The z of the 3D cross product: from (1, 0) to (0, 1) gives 1·1 − 0·0 = 1, hence +90 degrees.
    const float sign = Mathf::Sign(from.x * to.y - from.y * to.x);
    return Angle(from, to) * sign;
}

Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime, float maxSpeed,
                            float deltaTime) {
    // Vector3::SmoothDamp updates a Vector3 by reference, so velocity passes through a local and
    // is copied back.
    Vector3 v = velocity;
    const Vector2 out = Vector3::SmoothDamp(current, target, v, smoothTime, maxSpeed, deltaTime);
    velocity = v;
    return out;
}

}  // namespace loom
