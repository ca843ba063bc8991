#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace fb {

/// A 4x4 float matrix stored column by column (as OpenGL reads it); m[c*4 + r].
struct Matrix4x4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4x4 identity() { return {}; }
    static Matrix4x4 Translate(Vector3 t);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 Scale(Vector3 s);
    static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
    /// Perspective projection for a left-handed view space looking along +z; fov is vertical, in degrees.
    static Matrix4x4 Perspective(float fovDeg, float aspect, float zNear, float zFar);
    /// Orthographic projection for a left-handed view space looking along +z.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

    float& operator()(int row, int col) { return m[col * 4 + row]; }
    float operator()(int row, int col) const { return m[col * 4 + row]; }
    Matrix4x4 operator*(const Matrix4x4& o) const;
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;

    /// Full projective transform (divides by w).
    Vector3 MultiplyPoint(Vector3 p) const;
    /// Affine transform (ignores the projective row).
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
    Vector3 GetColumn3(int c) const { return {m[c * 4], m[c * 4 + 1], m[c * 4 + 2]}; }
};

}  // namespace fb
