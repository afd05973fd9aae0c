#pragma once

#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"

namespace bs {

// Triangles built on the CPU each frame (particles, ribbons, interface): position, colour and
// uv per vertex (attribute locations 0, 1, 2), streamed to one GPU buffer.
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
  bool empty() const { return data_.empty(); }
  // Draws what was added with the bound program and clears the batch.
  void Flush();

 private:
  void Add(Vec3 p, Color c, Vec2 uv);

  std::vector<float> data_;
  unsigned int vao_ = 0;
  unsigned int vbo_ = 0;
};

}  // namespace bs
