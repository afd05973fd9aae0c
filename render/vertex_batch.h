#pragma once

#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"

namespace bs {

// Triangles built on the CPU each frame (particles, ribbons, interface): position, colour, uv
// and shape per vertex (attribute locations 0, 1, 2, 3), streamed to one GPU buffer. The shape
// of a rounded rectangle is its half width, half height and corner radius, with the uv then
// the point's offset from the rectangle's centre; zero for everything else.
class VertexBatch {
 public:
  VertexBatch();
  ~VertexBatch();
  VertexBatch(const VertexBatch&) = delete;
  VertexBatch& operator=(const VertexBatch&) = delete;

  // Corners in order around the quad.
  void AddQuad(const Vec3 corners[4], const Vec2 uv[4], Color color);
  void AddQuad(const Vec3 corners[4], const Vec2 uv[4], const Color colors[4]);
  void AddTriangle(Vec3 a, Vec3 b, Vec3 c, Color color, Vec2 uv = {-1.0f, -1.0f});
  void AddRoundedQuad(const Vec3 corners[4], const Vec2 offsets[4], Color color, Vec3 shape);
  bool empty() const { return data_.empty(); }
  // Draws what was added with the bound program and clears the batch.
  void Flush();

 private:
  void Add(Vec3 p, Color c, Vec2 uv, Vec3 shape = {});

  std::vector<float> data_;
  unsigned int vao_ = 0;
  unsigned int vbo_ = 0;
};

}  // namespace bs
