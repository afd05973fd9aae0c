#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/bounds.h"
#include "engine/math/color.h"
#include "engine/math/matrix4.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"

namespace bs {

// Triangles to draw: vertex arrays (positions, normals, colours, texture coordinates) and
// indices, three per triangle, clockwise seen from the front (left-handed). Meshes are shared
// by handle, so a hundred ships of one kind hold one hull.
class Mesh {
 public:
  Mesh() = default;
  explicit Mesh(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  const std::vector<Vec3>& vertices() const { return vertices_; }
  // Recomputes the bounds. Normals, colours and uv that no longer match the vertex count are
  // dropped (the renderer then uses its defaults).
  void SetVertices(std::vector<Vec3> vertices);
  const std::vector<Vec3>& normals() const { return normals_; }
  // Refused (logged by returning false) unless empty or one per vertex.
  bool SetNormals(std::vector<Vec3> normals);
  const std::vector<Color>& colors() const { return colors_; }
  bool SetColors(std::vector<Color> colors);
  const std::vector<Vec2>& uv() const { return uv_; }
  bool SetUv(std::vector<Vec2> uv);
  const std::vector<std::uint32_t>& triangles() const { return triangles_; }
  // Refused (false) unless a multiple of three and every index names a vertex.
  bool SetTriangles(std::vector<std::uint32_t> triangles);

  int vertexCount() const { return static_cast<int>(vertices_.size()); }
  int triangleCount() const { return static_cast<int>(triangles_.size() / 3); }
  // Local-space box around every vertex; empty (zero size at the origin) for no vertices.
  const Bounds& bounds() const { return bounds_; }
  void RecalculateBounds();
  // Smooth normals: each vertex gets the area-weighted mean of its triangles' faces.
  void RecalculateNormals();
  // Bumped by every change, so a renderer knows when to upload again.
  std::uint64_t version() const { return version_; }

  void Clear();
  // Appends another mesh placed by a matrix (normals turned with it); attributes that one side
  // lacks are filled with defaults (up normal, white, uv 0) when the other has them.
  void Append(const Mesh& other, const Matrix4& placement = Matrix4::Identity());

 private:
  std::string name_;
  std::vector<Vec3> vertices_;
  std::vector<Vec3> normals_;
  std::vector<Color> colors_;
  std::vector<Vec2> uv_;
  std::vector<std::uint32_t> triangles_;
  Bounds bounds_;
  std::uint64_t version_ = 0;
};

using MeshHandle = std::shared_ptr<Mesh>;

}  // namespace bs
