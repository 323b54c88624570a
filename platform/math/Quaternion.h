// A rotation as a unit quaternion, on glm. Angles are in degrees. Euler angles follow the game's
// convention: a rotation by (x, y, z) turns about z first, then about x, then about y, i.e.
// Euler(x, y, z) == AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward). With the left-handed
// axes that makes Euler(0, 90, 0) turn forward into right, Euler(90, 0, 0) turn forward into down and
// Euler(0, 0, 90) turn right into up.
#pragma once

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/math/Vector3.h"

namespace loom {

struct Quaternion {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    // Degrees; applied z, then x, then y.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 euler) { return Euler(euler.x, euler.y, euler.z); }
    // The Euler angles (degrees) that Euler() turns back into this rotation, each in [0, 360).
    Vector3 eulerAngles() const;
    // Rotation of angleDeg degrees about axis (need not be unit); identity for a zero axis.
    static Quaternion AngleAxis(float angleDeg, Vector3 axis);
    // Angle (degrees) and unit axis of this rotation.
    void ToAngleAxis(float& angleDeg, Vector3& axis) const;
    // Rotation whose forward (+z) is `forward` and whose up is as close to `upwards` as possible.
    // Identity for a zero forward; a forward parallel to `upwards` falls back to the shortest turn.
    static Quaternion LookRotation(Vector3 forward, Vector3 upwards = Vector3::up());
    // Shortest rotation taking direction `from` to direction `to`.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);

    // a * b applies b first, then a.
    friend Quaternion operator*(const Quaternion& a, const Quaternion& b) {
        return FromGlm(a.ToGlm() * b.ToGlm());
    }
    friend Vector3 operator*(const Quaternion& q, Vector3 v) { return Vector3::FromGlm(q.ToGlm() * v.ToGlm()); }
    Quaternion& operator*=(const Quaternion& b) { return *this = *this * b; }
    // Exact comparison of the four components (q and -q are the same rotation but compare unequal;
    // use Angle() for a tolerant check).
    friend constexpr bool operator==(const Quaternion& a, const Quaternion& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }
    friend constexpr bool operator!=(const Quaternion& a, const Quaternion& b) { return !(a == b); }

    static Quaternion Inverse(const Quaternion& q) { return FromGlm(glm::inverse(q.ToGlm())); }
    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees between two rotations, in [0, 180].
    static float Angle(const Quaternion& a, const Quaternion& b);
    // Normalised linear blend along the shorter way; t clamped to [0, 1].
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Spherical blend along the shorter way; t clamped to [0, 1].
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Turns from towards to by at most maxDegreesDelta degrees (negative turns away).
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);

    // Unit-length copy; identity if the quaternion is (nearly) zero.
    Quaternion normalized() const;
    void Normalize() { *this = normalized(); }

    // glm::quat's constructor takes w first.
    glm::quat ToGlm() const { return glm::quat(w, x, y, z); }
    static Quaternion FromGlm(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
};

}  // namespace loom

template <>
struct fmt::formatter<loom::Quaternion> {
    constexpr auto parse(fmt::format_parse_context& ctx) { return ctx.begin(); }
    template <typename Ctx>
    auto format(const loom::Quaternion& q, Ctx& ctx) const {
        return fmt::format_to(ctx.out(), "({:.2f}, {:.2f}, {:.2f}, {:.2f})", q.x, q.y, q.z, q.w);
    }
};
