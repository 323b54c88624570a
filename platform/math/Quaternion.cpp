// Quaternion: Euler conversions in the game's z-x-y order, look and from-to rotations, blends.
#include "platform/math/Quaternion.h"

#include <cmath>


#include "platform/math/Mathf.h"

namespace loom {

namespace {

// Wraps degrees into [0, 360); -0 and values that round up to 360 come out as 0.
float Wrap360(float deg) {
    float a = std::fmod(deg, 360.0f);
    if (a < 0.0f) a += 360.0f;
    if (a >= 360.0f || a == 0.0f) a = 0.0f;
    return a;
}

// Beyond this |sin(pitch)| the pitch is treated as exactly +-90 degrees (gimbal lock): yaw and roll then
// turn about the same axis, so all of it is read back as yaw and roll as 0.
constexpr float kGimbalSin = 0.99999f;

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    const glm::quat qy = glm::angleAxis(y * Mathf::Deg2Rad, glm::vec3(0, 1, 0));
    const glm::quat qx = glm::angleAxis(x * Mathf::Deg2Rad, glm::vec3(1, 0, 0));
    const glm::quat qz = glm::angleAxis(z * Mathf::Deg2Rad, glm::vec3(0, 0, 1));
    return FromGlm(qy * qx * qz);
}

Vector3 Quaternion::eulerAngles() const {
    // Entries of the rotation matrix R = Ry * Rx * Rz, read straight off the unit quaternion:
    // R[1][2] = -sin x, R[0][2] / R[2][2] = tan y, R[1][0] / R[1][1] = tan z.
    const Quaternion q = normalized();
    const float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    if (std::fabs(sinX) > kGimbalSin) {
        const float m20 = 2.0f * (q.x * q.z - q.w * q.y);
        const float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
        const float yaw = std::atan2(-m20, m00);
        return {Wrap360(sinX > 0.0f ? 90.0f : -90.0f), Wrap360(yaw * Mathf::Rad2Deg), 0.0f};
    }
    const float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    const float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    const float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    const float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    return {Wrap360(std::asin(sinX) * Mathf::Rad2Deg), Wrap360(std::atan2(m02, m22) * Mathf::Rad2Deg),
            Wrap360(std::atan2(m10, m11) * Mathf::Rad2Deg)};
}

Quaternion Quaternion::AngleAxis(float angleDeg, Vector3 axis) {
    const Vector3 n = axis.normalized();
    if (n == Vector3::zero()) return identity();
    return FromGlm(glm::angleAxis(angleDeg * Mathf::Deg2Rad, n.ToGlm()));
}

void Quaternion::ToAngleAxis(float& angleDeg, Vector3& axis) const {
    const Quaternion q = normalized();
    const float s = std::sqrt(Mathf::Max(0.0f, 1.0f - q.w * q.w));
    angleDeg = 2.0f * std::acos(Mathf::Clamp(q.w, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    axis = s > 1e-6f ? Vector3(q.x / s, q.y / s, q.z / s) : Vector3::right();
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards) {
    const Vector3 f = forward.normalized();
    if (f == Vector3::zero()) return identity();
    // Left-handed basis: right = up x forward, up = forward x right.
    const Vector3 r = Vector3::Cross(upwards, f).normalized();
    if (r == Vector3::zero()) return FromToRotation(Vector3::forward(), f);
    const Vector3 u = Vector3::Cross(f, r);
    const glm::mat3 basis(r.ToGlm(), u.ToGlm(), f.ToGlm());  // columns
    return FromGlm(glm::normalize(glm::quat_cast(basis)));
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 f = from.normalized();
    const Vector3 t = to.normalized();
    if (f == Vector3::zero() || t == Vector3::zero()) return identity();
    const float d = Vector3::Dot(f, t);
    if (d >= 1.0f - 1e-6f) return identity();
    if (d <= -1.0f + 1e-6f) {
        // Opposite directions: half a turn about any axis perpendicular to `from`.
        Vector3 axis = Vector3::Cross(f, Vector3::right());
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(f, Vector3::up());
        return AngleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::Cross(f, t);
    const float s = std::sqrt((1.0f + d) * 2.0f);
    return Quaternion(c.x / s, c.y / s, c.z / s, s * 0.5f).normalized();
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // The angle of the relative rotation; atan2 keeps small angles exact where acos(dot) would not.
    const glm::quat r = glm::conjugate(a.ToGlm()) * b.ToGlm();
    const float s = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    return 2.0f * std::atan2(s, std::fabs(r.w)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    const float u = 1.0f - t;
    const float v = t * sign;
    return Quaternion(a.x * u + b.x * v, a.y * u + b.y * v, a.z * u + b.z * v, a.w * u + b.w * v).normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    // glm::slerp takes the shorter way (it flips b when the dot product is negative).
    return FromGlm(glm::slerp(a.ToGlm(), b.ToGlm(), t)).normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::normalized() const {
    const float len = std::sqrt(Dot(*this, *this));
    if (len < 1e-6f) return identity();
    return {x / len, y / len, z / len, w / len};
}

}  // namespace loom
