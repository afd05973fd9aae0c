#pragma once

#include <vector>

#include "engine/graphics/renderer.h"
#include "engine/math/color.h"
#include "engine/math/vec3.h"

namespace bs {

// A ribbon through a list of points (the aim paths): its width and colour run from the first
// point to the last. Points are world positions, or local to the object without world space.
class LineRenderer : public Renderer {
 public:
  int positionCount() const { return static_cast<int>(positions_.size()); }
  // Growing adds points at the last one (or the origin); shrinking drops the tail.
  void SetPositionCount(int count);
  const std::vector<Vec3>& positions() const { return positions_; }
  void SetPositions(std::vector<Vec3> positions) { positions_ = std::move(positions); }
  // Out of range indices are ignored (set) or read as the origin (get).
  void SetPosition(int index, Vec3 position);
  Vec3 GetPosition(int index) const;
  // The points in world space.
  std::vector<Vec3> WorldPositions() const;

  bool useWorldSpace() const { return use_world_space_; }
  void SetUseWorldSpace(bool world) { use_world_space_ = world; }
  // Joins the last point back to the first.
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  float startWidth() const { return start_width_; }
  float endWidth() const { return end_width_; }
  void SetWidth(float start, float end);
  Color startColor() const { return start_color_; }
  Color endColor() const { return end_color_; }
  void SetColors(Color start, Color end);
  // Width and colour at a share t (0..1) of the way along the points.
  float WidthAt(float t) const;
  Color ColorAt(float t) const;

  Bounds bounds() const override;

 private:
  std::vector<Vec3> positions_;
  bool use_world_space_ = true;
  bool loop_ = false;
  float start_width_ = 0.1f;
  float end_width_ = 0.1f;
  Color start_color_ = Color::white();
  Color end_color_ = Color::white();
};

}  // namespace bs
