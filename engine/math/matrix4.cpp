/*
 * Builds, combines, applies and inverts 4x4 transforms. The builders fill the array column by
 * column, so each four values of an initialiser are one column, with the translation in the last.
 * The other functions go through the (row, column) accessor. Projections need MultiplyPoint, which
 * divides by w; MultiplyPoint3x4 leaves the bottom row out.
 */
#include "engine/math/matrix4.h"

#include <cmath>
#include <utility>

namespace bs {

Matrix4 Matrix4::TRS(Vec3 position, Quat q, Vec3 scale) {
  // The first three columns are the scaled axes after rotation, so position goes into the fourth
  // untouched by either.
  Vec3 r = q * Vec3{scale.x, 0, 0};
  Vec3 u = q * Vec3{0, scale.y, 0};
  Vec3 f = q * Vec3{0, 0, scale.z};
  Matrix4 out;
  out.m = {r.x, r.y, r.z, 0, u.x,        u.y,        u.z,        0,
           f.x, f.y, f.z, 0, position.x, position.y, position.z, 1};
  return out;
}

Matrix4 Matrix4::Perspective(float fov_y_degrees, float aspect, float n, float f) {
  float t = 1.0f / std::tan(fov_y_degrees * Mathf::kDeg2Rad * 0.5f);
  Matrix4 out;
  // The bottom row copies view z into w for the divide. Depth is then -n / n = -1 at z = n and f /
  // f = 1 at z = f; n and f must differ.
  out.m = {
      t / aspect, 0, 0, 0, 0, t, 0, 0, 0, 0, (f + n) / (f - n), 1, 0, 0, -2.0f * f * n / (f - n),
      0};
  return out;
}

Matrix4 Matrix4::Orthographic(float l, float r, float b, float t, float n, float f) {
  Matrix4 out;
  // Each range lands on -1..1: with l = 0 and r = 800, x = 800 gives 2 - 1 = 1.
  out.m = {2.0f / (r - l),
           0,
           0,
           0,
           0,
           2.0f / (t - b),
           0,
           0,
           0,
           0,
           2.0f / (f - n),
           0,
           -(r + l) / (r - l),
           -(t + b) / (t - b),
           -(f + n) / (f - n),
           1};
  return out;
}

Vec3 Matrix4::MultiplyPoint(Vec3 p) const {
  const Matrix4& a = *this;
  float w = a(3, 0) * p.x + a(3, 1) * p.y + a(3, 2) * p.z + a(3, 3);
  Vec3 v = MultiplyPoint3x4(p);
  return w != 0.0f ? v / w : v;
}

Vec3 Matrix4::MultiplyPoint3x4(Vec3 p) const {
  const Matrix4& a = *this;
  return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
          a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
          a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

Vec3 Matrix4::MultiplyVector(Vec3 v) const {
  // Column 3 is left out, so a direction is turned and scaled but not moved.
  const Matrix4& a = *this;
  return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z,
          a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
          a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

Matrix4 Matrix4::transpose() const {
  Matrix4 out;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) out(r, c) = (*this)(c, r);
  }
  return out;
}

Matrix4 Matrix4::inverse() const {
  // Gauss-Jordan elimination with partial pivoting, in double for accuracy.
  double a[4][8];
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      // The row steps that turn the left half into identity turn the right half, which starts as
      // identity, into the inverse.
      a[r][c] = (*this)(r, c);
      a[r][c + 4] = r == c ? 1.0 : 0.0;
    }
  }
  for (int col = 0; col < 4; ++col) {
    int pivot = col;
    for (int r = col + 1; r < 4; ++r) {
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
    }
    if (std::fabs(a[pivot][col]) < 1e-12) return Identity();
    if (pivot != col) {
      for (int c = 0; c < 8; ++c) std::swap(a[pivot][c], a[col][c]);
    }
    double inv = 1.0 / a[col][col];
    for (int c = 0; c < 8; ++c) a[col][c] *= inv;
    for (int r = 0; r < 4; ++r) {
      if (r == col) continue;
      // Read before the loop below, which overwrites a[r][col].
      double factor = a[r][col];
      if (factor == 0.0) continue;
      for (int c = 0; c < 8; ++c) a[r][c] -= factor * a[col][c];
    }
  }
  Matrix4 out;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) out(r, c) = static_cast<float>(a[r][c + 4]);
  }
  return out;
}

Matrix4 operator*(const Matrix4& a, const Matrix4& b) {
  Matrix4 out;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a(r, k) * b(k, c);
      out(r, c) = sum;
    }
  }
  return out;
}

}  // namespace bs
