// Matrix4x4: builders and point/vector transforms on glm.
#include "platform/math/Matrix4x4.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/math/Mathf.h"

namespace loom {

// Builds transforms through glm and applies them to points and directions. TRS scales the
// rotation's first three columns and writes the position into the fourth, which equals the full
// product without multiplying matrices. Rotations are normalised first, so a quaternion that has
// drifted from unit length adds no scaling.
Matrix4x4 Matrix4x4::TRS(Vector3 pos, const Quaternion& rot, Vector3 scale) {
    glm::mat4 r = glm::mat4_cast(rot.normalized().ToGlm());
    r[0] *= scale.x;
    r[1] *= scale.y;
    r[2] *= scale.z;
    r[3] = glm::vec4(pos.x, pos.y, pos.z, 1.0f);
    return Matrix4x4(r);
}

Matrix4x4 Matrix4x4::Translate(Vector3 v) { return Matrix4x4(glm::translate(glm::mat4(1.0f), v.ToGlm())); }

Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) { return Matrix4x4(glm::mat4_cast(q.normalized().ToGlm())); }

Matrix4x4 Matrix4x4::Scale(Vector3 v) { return Matrix4x4(glm::scale(glm::mat4(1.0f), v.ToGlm())); }

Matrix4x4 Matrix4x4::Perspective(float fovDeg, float aspect, float zNear, float zFar) {
    return Matrix4x4(glm::perspectiveLH_NO(fovDeg * Mathf::Deg2Rad, aspect, zNear, zFar));
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    // Shares Perspective's handedness and -1..1 depth range, but leaves w at 1.
    return Matrix4x4(glm::orthoLH_NO(left, right, bottom, top, zNear, zFar));
}

Matrix4x4 Matrix4x4::LookAt(Vector3 eye, Vector3 target, Vector3 up) {
    return Matrix4x4(glm::lookAtLH(eye.ToGlm(), target.ToGlm(), up.ToGlm()));
}

void Matrix4x4::SetRow(int i, Vector4 v) {
    // glm indexes the column first, so one row is spread over all four columns.
    m[0][i] = v.x;
    m[1][i] = v.y;
    m[2][i] = v.z;
    m[3][i] = v.w;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    const glm::vec4 r = m * glm::vec4(p.x, p.y, p.z, 1.0f);
    // With a Perspective matrix w equals the view depth, so a point at depth 0 has no finite
    // result.
    return Vector3(r.x, r.y, r.z) / r.w;
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return Vector3::FromGlm(glm::vec3(m[0]) * p.x + glm::vec3(m[1]) * p.y + glm::vec3(m[2]) * p.z + glm::vec3(m[3]));
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    // Leaving out column 3 drops the translation; scale still changes the length of v.
    return Vector3::FromGlm(glm::vec3(m[0]) * v.x + glm::vec3(m[1]) * v.y + glm::vec3(m[2]) * v.z);
}

// Needs a non-zero determinant, so a TRS with a zero scale component cannot be inverted.
Matrix4x4 Matrix4x4::inverse() const { return Matrix4x4(glm::inverse(m)); }

Matrix4x4 Matrix4x4::transpose() const { return Matrix4x4(glm::transpose(m)); }

float Matrix4x4::determinant() const { return glm::determinant(m); }

}  // namespace loom
