/*
 * Keeps a mesh's optional per-vertex lists and triangle indices in step with its vertices.
 * Vertices must be set first, because the other setters check against their count; an empty
 * optional list means the mesh has none. Each accepted change raises version_, in some methods
 * through RecalculateBounds.
 */
#include "engine/graphics/mesh.h"

#include <cstddef>

namespace bs {

void Mesh::SetVertices(std::vector<Vec3> vertices) {
  vertices_ = std::move(vertices);
  // Lists of a matching length stay as they are, so after moving vertices the old normals remain
  // until they are set or recalculated.
  if (normals_.size() != vertices_.size()) normals_.clear();
  if (colors_.size() != vertices_.size()) colors_.clear();
  if (uv_.size() != vertices_.size()) uv_.clear();
  std::vector<std::uint32_t> kept;
  kept.reserve(triangles_.size());
  // Only triangles whose three corners still exist are kept: going from 4 vertices to 3 keeps 0,
  // 1, 2 and drops 0, 2, 3.
  for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
    if (triangles_[i] < vertices_.size() && triangles_[i + 1] < vertices_.size() &&
        triangles_[i + 2] < vertices_.size()) {
      kept.insert(kept.end(), triangles_.begin() + static_cast<std::ptrdiff_t>(i),
                  triangles_.begin() + static_cast<std::ptrdiff_t>(i + 3));
    }
  }
  triangles_ = std::move(kept);
  RecalculateBounds();
}

bool Mesh::SetNormals(std::vector<Vec3> normals) {
  // An empty list is accepted and removes the normals; a wrong length changes nothing.
  if (!normals.empty() && normals.size() != vertices_.size()) return false;
  normals_ = std::move(normals);
  ++version_;
  return true;
}

bool Mesh::SetColors(std::vector<Color> colors) {
  if (!colors.empty() && colors.size() != vertices_.size()) return false;
  colors_ = std::move(colors);
  ++version_;
  return true;
}

bool Mesh::SetUv(std::vector<Vec2> uv) {
  if (!uv.empty() && uv.size() != vertices_.size()) return false;
  uv_ = std::move(uv);
  ++version_;
  return true;
}

bool Mesh::SetTriangles(std::vector<std::uint32_t> triangles) {
  if (triangles.size() % 3 != 0) return false;
  for (std::uint32_t index : triangles) {
    // Every index is checked before anything is stored, so a refused list leaves the old triangles
    // whole and RecalculateNormals can index vertices without checks.
    if (index >= vertices_.size()) return false;
  }
  triangles_ = std::move(triangles);
  ++version_;
  return true;
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = Bounds();
  } else {
    Vec3 lo = vertices_.front();
    Vec3 hi = vertices_.front();
    for (Vec3 v : vertices_) {
      lo = Vec3::Min(lo, v);
      hi = Vec3::Max(hi, v);
    }
    bounds_ = Bounds::MinMax(lo, hi);
  }
  ++version_;
}

void Mesh::RecalculateNormals() {
  std::vector<Vec3> sums(vertices_.size(), Vec3::zero());
  for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
    std::uint32_t a = triangles_[i];
    std::uint32_t b = triangles_[i + 1];
    std::uint32_t c = triangles_[i + 2];
    // Clockwise seen from the front in a left-handed frame: (b - a) x (c - a) faces out.
    Vec3 face = Vec3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    // The face vector is not normalised: its length is twice the triangle's area, so larger
    // triangles weigh more in a shared corner's normal.
    sums[a] += face;
    sums[b] += face;
    sums[c] += face;
  }
  for (Vec3& n : sums) {
    Vec3 unit = n.normalized();
    // A vertex without triangles, or whose faces cancel out, has no direction of its own and
    // points up.
    n = unit == Vec3::zero() ? Vec3::up() : unit;
  }
  normals_ = std::move(sums);
  ++version_;
}

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  colors_.clear();
  uv_.clear();
  triangles_.clear();
  RecalculateBounds();
}

void Mesh::Append(const Mesh& other, const Matrix4& placement) {
  // Taken before any vertex is added, as it is the offset for the appended indices: onto a mesh of
  // 4 vertices, index 2 becomes 6.
  std::size_t base = vertices_.size();
  std::size_t added = other.vertices_.size();
  bool normals = !normals_.empty() || !other.normals_.empty();
  bool colors = !colors_.empty() || !other.colors_.empty();
  bool uv = !uv_.empty() || !other.uv_.empty();
  // A list that either mesh has is kept for both. If this mesh lacks it, its existing vertices get
  // the default here, and the loop below does the same for the other's, so lengths keep matching.
  if (normals) normals_.resize(base, Vec3::up());
  if (colors) colors_.resize(base, Color::white());
  if (uv) uv_.resize(base, Vec2::zero());

  // Normals go through the inverse transpose so that scaled parts keep them perpendicular.
  Matrix4 normal_matrix = placement.inverse().transpose();
  for (std::size_t i = 0; i < added; ++i) {
    vertices_.push_back(placement.MultiplyPoint3x4(other.vertices_[i]));
    if (normals) {
      Vec3 n = other.normals_.empty() ? Vec3::up() : other.normals_[i];
      normals_.push_back(normal_matrix.MultiplyVector(n).normalized());
    }
    if (colors) colors_.push_back(other.colors_.empty() ? Color::white() : other.colors_[i]);
    if (uv) uv_.push_back(other.uv_.empty() ? Vec2::zero() : other.uv_[i]);
  }
  for (std::uint32_t index : other.triangles_) {
    triangles_.push_back(static_cast<std::uint32_t>(base) + index);
  }
  RecalculateBounds();
}

}  // namespace bs
