#include "render/sea_mirror.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/graphics/bounds.h"

namespace bs {
namespace {

Matrix4 MirrorAbove(float height) {
  Matrix4 m;
  m(1, 1) = -1.0f;
  m(1, 3) = 2.0f * height;
  return m;
}

}  // namespace

bool SeaMirror::ShowAgain(const World& world, const RenderView& view, int most_showings) {
  if (!kept_ || !view.only_view || showings_ >= most_showings || !StillFits(world, view)) {
    return false;
  }
  ++showings_;
  return true;
}

bool SeaMirror::StillFits(const World& world, const RenderView& view) const {
  // A frame's turn of the camera moves the matrix's turning part by a hundredth or so, a sailing
  // ship's camera moves by a fraction of a metre; a new scene or a cut moves them by far more.
  constexpr float kMostChange = 0.05f;
  constexpr float kMostTravel = 2.0f;
  constexpr float kLongestFrame = 0.1f;
  const float since = world.time().unscaledTime() - time_;
  if (world_ != &world || since <= 0.0f || since > kLongestFrame ||
      target_.width() != std::max(1, view.width / 2) ||
      target_.height() != std::max(1, view.height / 2) ||
      Vec3::Distance(view.position, eye_) > kMostTravel) {
    return false;
  }
  // Column-major: the last column holds the move, checked above as the eye's travel.
  for (std::size_t i = 0; i < 12; ++i) {
    if (std::abs(view.view_projection.m[i] - view_projection_.m[i]) > kMostChange) return false;
  }
  return true;
}

SeaMirror::Pass SeaMirror::Begin(const RenderView& view, float height) {
  GLint previous_fbo = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous_fbo);
  previous_fbo_ = previous_fbo;
  // Half the view's pixels: the waves blur the mirror image anyway.
  target_.Bind(std::max(1, view.width / 2), std::max(1, view.height / 2));
  glViewport(0, 0, target_.width(), target_.height());
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  mirrored_ = view.view_projection * MirrorAbove(height);
  low_x_ = 1.0f;
  low_y_ = 1.0f;
  high_x_ = -1.0f;
  high_y_ = -1.0f;
  return Pass{mirrored_,
              {view.position.x, 2.0f * height - view.position.y, view.position.z},
              {0.0f, 1.0f, 0.0f, -height}};
}

void SeaMirror::Hold(const Bounds& box, const Matrix4& model) {
  // Of a box reaching behind the eye only the part in front counts, cut where its edges pass
  // the eye's plane.
  constexpr float kFront = 1e-3f;
  auto take = [this](float x, float y, float w) {
    low_x_ = std::min(low_x_, x / w);
    low_y_ = std::min(low_y_, y / w);
    high_x_ = std::max(high_x_, x / w);
    high_y_ = std::max(high_y_, y / w);
  };
  const Matrix4& m = mirrored_;
  float cx[8], cy[8], cw[8];
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 local{box.center.x + ((corner & 1) ? box.extents.x : -box.extents.x),
                     box.center.y + ((corner & 2) ? box.extents.y : -box.extents.y),
                     box.center.z + ((corner & 4) ? box.extents.z : -box.extents.z)};
    const Vec3 p = model.MultiplyPoint3x4(local);
    cx[corner] = m(0, 0) * p.x + m(0, 1) * p.y + m(0, 2) * p.z + m(0, 3);
    cy[corner] = m(1, 0) * p.x + m(1, 1) * p.y + m(1, 2) * p.z + m(1, 3);
    cw[corner] = m(3, 0) * p.x + m(3, 1) * p.y + m(3, 2) * p.z + m(3, 3);
    if (cw[corner] > kFront) take(cx[corner], cy[corner], cw[corner]);
  }
  // The twelve edges join corners that differ in one axis.
  for (int a = 0; a < 8; ++a) {
    for (int axis = 1; axis < 8; axis <<= 1) {
      const int b = a | axis;
      if (b == a || (cw[a] > kFront) == (cw[b] > kFront)) continue;
      const float t = (kFront - cw[a]) / (cw[b] - cw[a]);
      take(cx[a] + (cx[b] - cx[a]) * t, cy[a] + (cy[b] - cy[a]) * t, kFront);
    }
  }
}

void SeaMirror::End(const World& world, const RenderView& view) {
  // The area reaches a little wider than the boxes' images for the waves that bend the sea's
  // look into it.
  area_ = PixelArea{};
  if (low_x_ <= high_x_) {
    constexpr float kBend = 0.05f;  // of the view's size, in the -1..1 span
    auto to_pixels = [](float ndc, int size) {
      return static_cast<int>(std::clamp((ndc * 0.5f + 0.5f) * static_cast<float>(size), 0.0f,
                                         static_cast<float>(size)));
    };
    area_ = PixelArea{to_pixels(low_x_ - kBend, view.width) - 2,
                      to_pixels(low_y_ - kBend, view.height) - 2,
                      to_pixels(high_x_ + kBend, view.width) + 2,
                      to_pixels(high_y_ + kBend, view.height) + 2}
                .Within(PixelArea{0, 0, view.width, view.height});
  }
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous_fbo_));
  glViewport(view.x, view.y, view.width, view.height);
  glScissor(view.x, view.y, view.width, view.height);
  glEnable(GL_SCISSOR_TEST);
  kept_ = true;
  showings_ = 0;
  world_ = &world;
  time_ = world.time().unscaledTime();
  view_projection_ = view.view_projection;
  eye_ = view.position;
}

}  // namespace bs
