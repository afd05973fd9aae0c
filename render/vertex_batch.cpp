/*
 * Gathers coloured triangles on the CPU and draws them in one call. The shape methods append whole
 * triangles to data_ through Add, in the vertex layout set up once in the constructor, and Flush
 * uploads and empties the list. Program, texture and blending are the caller's, and must be in
 * place when Flush runs, not when shapes are added.
 */
#include "render/vertex_batch.h"

#include <GLES3/gl3.h>

namespace bs {
namespace {

// Position 3, colour 4, texture coordinate 2, shape 3; the attribute offsets in the constructor
// and the order in Add must agree with this.
constexpr int kFloatsPerVertex = 12;
// Corners are given in order round the quad, so its two triangles share the diagonal from 0 to 2.
constexpr int kQuadOrder[6] = {0, 1, 2, 0, 2, 3};

}  // namespace

VertexBatch::VertexBatch() {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = kFloatsPerVertex * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(7 * sizeof(float)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(9 * sizeof(float)));
  glBindVertexArray(0);
}

VertexBatch::~VertexBatch() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vbo_);
}

void VertexBatch::Add(Vec3 p, Color c, Vec2 uv, Vec3 shape) {
  float v[kFloatsPerVertex] = {p.x, p.y,  p.z,  c.r,     c.g,     c.b,
                               c.a, uv.x, uv.y, shape.x, shape.y, shape.z};
  data_.insert(data_.end(), v, v + kFloatsPerVertex);
}

void VertexBatch::AddQuad(const Vec3 corners[4], const Vec2 uv[4], Color color) {
  const Color colors[4] = {color, color, color, color};
  AddQuad(corners, uv, colors);
}

void VertexBatch::AddQuad(const Vec3 corners[4], const Vec2 uv[4], const Color colors[4]) {
  for (int i : kQuadOrder) Add(corners[i], colors[i], uv[i]);
}

void VertexBatch::AddRoundedQuad(const Vec3 corners[4], const Vec2 offsets[4], Color color,
                                 Vec3 shape) {
  for (int i : kQuadOrder) Add(corners[i], color, offsets[i], shape);
}

void VertexBatch::AddTriangle(Vec3 a, Vec3 b, Vec3 c, Color color, Vec2 uv) {
  Add(a, color, uv);
  Add(b, color, uv);
  Add(c, color, uv);
}

void VertexBatch::Flush() {
  if (data_.empty()) return;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The upload replaces the buffer's earlier contents. One quad is 6 vertices, so 72 floats or 288
  // bytes.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data_.size() * sizeof(float)), data_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(data_.size() / kFloatsPerVertex));
  glBindVertexArray(0);
  // Without this the next flush would draw the same triangles again.
  data_.clear();
}

}  // namespace bs
