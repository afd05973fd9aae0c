/*
 * Keeps a ribbon's points with the width and colour of its two ends, and works out values between
 * them and its bounds on request. Points are stored as given; WorldPositions applies the object's
 * transform when they are local, and bounds builds on its result.
 */
#include "engine/graphics/line_renderer.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/transform.h"

namespace bs {

void LineRenderer::SetPositionCount(int count) {
  count = std::max(count, 0);
  // Copied before the resize: points A, B grown to four become A, B, B, B.
  Vec3 fill = positions_.empty() ? Vec3::zero() : positions_.back();
  positions_.resize(static_cast<std::size_t>(count), fill);
}

void LineRenderer::SetPosition(int index, Vec3 position) {
  if (index < 0 || index >= positionCount()) return;
  positions_[static_cast<std::size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return Vec3::zero();
  return positions_[static_cast<std::size_t>(index)];
}

std::vector<Vec3> LineRenderer::WorldPositions() const {
  if (use_world_space_) return positions_;
  std::vector<Vec3> out;
  out.reserve(positions_.size());
  for (Vec3 p : positions_) out.push_back(transform().TransformPoint(p));
  return out;
}

void LineRenderer::SetWidth(float start, float end) {
  start_width_ = std::max(start, 0.0f);
  end_width_ = std::max(end, 0.0f);
}

void LineRenderer::SetColors(Color start, Color end) {
  start_color_ = start;
  end_color_ = end;
}

float LineRenderer::WidthAt(float t) const {
  return Mathf::Lerp(start_width_, end_width_, t);
}

Color LineRenderer::ColorAt(float t) const {
  return Color::Lerp(start_color_, end_color_, t);
}

Bounds LineRenderer::bounds() const {
  std::vector<Vec3> points = WorldPositions();
  if (points.empty()) return Bounds(transform().position(), Vec3::zero());
  // Starts at the first point, so that the origin is not drawn into the box.
  Bounds out(points.front(), Vec3::zero());
  for (Vec3 p : points) out.Encapsulate(p);
  // The wider end pads every axis, whichever way the ribbon faces: widths 0.2 and 0.6 add 0.3 on
  // each side.
  float half_width = std::max(start_width_, end_width_) * 0.5f;
  out.extents += Vec3{half_width, half_width, half_width};
  return out;
}

}  // namespace bs
