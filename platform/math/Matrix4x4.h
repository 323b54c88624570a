// A 4x4 transform matrix over glm::mat4 (column-major, column vectors: p' = M * p).
//
// Clip convention: the world and view spaces are left-handed (+x right, +y up, +z forward) and the
// camera looks along its own +z. Perspective() maps view depth near..far to OpenGL's clip depth -1..1
// (glm's "LH_NO" projection), so the matrices feed GL/GLES shaders unchanged with the default
// glDepthRange and a LESS depth test; LookAt() builds the matching left-handed view matrix.
#pragma once

#include <glm/mat4x4.hpp>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

namespace loom {

struct Matrix4x4 {
    glm::mat4 m{1.0f};

    Matrix4x4() = default;
    explicit Matrix4x4(const glm::mat4& mat) : m(mat) {}

    static Matrix4x4 identity() { return Matrix4x4(); }
    static Matrix4x4 zero() { return Matrix4x4(glm::mat4(0.0f)); }
    // Translation * rotation * scale: scales first, then rotates, then moves.
    static Matrix4x4 TRS(Vector3 pos, const Quaternion& rot, Vector3 scale);
    static Matrix4x4 Translate(Vector3 v);
    static Matrix4x4 Rotate(const Quaternion& q);
    static Matrix4x4 Scale(Vector3 v);
    // fovDeg is the vertical field of view in degrees; see the clip convention above.
    static Matrix4x4 Perspective(float fovDeg, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // View matrix of a camera at eye looking at target (left-handed, camera looks along +z).
    static Matrix4x4 LookAt(Vector3 eye, Vector3 target, Vector3 up);

    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) { return Matrix4x4(a.m * b.m); }
    friend Vector4 operator*(const Matrix4x4& a, Vector4 v) { return Vector4::FromGlm(a.m * v.ToGlm()); }
    friend bool operator==(const Matrix4x4& a, const Matrix4x4& b) { return a.m == b.m; }
    friend bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }

    // Element at row, column.
    float operator()(int row, int column) const { return m[column][row]; }
    float& operator()(int row, int column) { return m[column][row]; }
    Vector4 GetColumn(int i) const { return Vector4::FromGlm(m[i]); }
    Vector4 GetRow(int i) const { return {m[0][i], m[1][i], m[2][i], m[3][i]}; }
    void SetColumn(int i, Vector4 v) { m[i] = v.ToGlm(); }
    void SetRow(int i, Vector4 v);
    // The translation part (column 3).
    Vector3 GetPosition() const { return {m[3][0], m[3][1], m[3][2]}; }

    // Full projective transform of a point, with the divide by w.
    Vector3 MultiplyPoint(Vector3 p) const;
    // Affine transform of a point (ignores the bottom row); cheaper when the matrix is a TRS.
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    // Transform of a direction: rotation and scale, no translation.
    Vector3 MultiplyVector(Vector3 v) const;

    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    float determinant() const;

    // 16 floats, column-major, ready for glUniformMatrix4fv(..., GL_FALSE, data()).
    const float* data() const { return &m[0][0]; }
};

}  // namespace loom
