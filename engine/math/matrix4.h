#pragma once

#include <array>

#include "engine/math/quat.h"
#include "engine/math/vec3.h"

namespace bs {

// 4x4 matrix, column-major (m[column * 4 + row]) as OpenGL takes it; multiplies column vectors.
struct Matrix4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Matrix4 Identity() { return {}; }
  // Scale first, then rotate, then translate.
  static Matrix4 TRS(Vec3 position, Quat rotation, Vec3 scale);
  static Matrix4 Translate(Vec3 offset) { return TRS(offset, Quat::Identity(), Vec3::one()); }
  static Matrix4 Scale(Vec3 scale) { return TRS(Vec3::zero(), Quat::Identity(), scale); }
  // Clip-space projection for OpenGL (depth -1..1) of a camera looking along its +Z, as every
  // camera here does (left-handed view space).
  static Matrix4 Perspective(float fov_y_degrees, float aspect, float near_plane, float far_plane);
  static Matrix4 Orthographic(float left, float right, float bottom, float top, float near_plane,
                              float far_plane);

  float operator()(int row, int column) const { return m[column * 4 + row]; }
  float& operator()(int row, int column) { return m[column * 4 + row]; }

  Vec3 MultiplyPoint(Vec3 p) const;  // with the perspective divide
  Vec3 MultiplyPoint3x4(Vec3 p) const;
  Vec3 MultiplyVector(Vec3 v) const;
  Matrix4 inverse() const;  // identity when singular
  Matrix4 transpose() const;
};

Matrix4 operator*(const Matrix4& a, const Matrix4& b);

}  // namespace bs
