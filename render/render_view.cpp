/*
 * Builds the view a frame is drawn from, either out of a Camera's matrices, clear settings and
 * rectangle or from a fixed viewpoint. Both routes multiply projection by view, so a point passes
 * through the view matrix first, and both end in Place, which turns a 0 to 1 rectangle into
 * pixels. What neither sets, such as fresh_target, keeps its default.
 */
#include "render/render_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/math/quat.h"

namespace bs {
namespace {

constexpr Vec3 kOverviewPosition{0.0f, 30.0f, -180.0f};
constexpr Vec3 kOverviewAngles{8.0f, 0.0f, 0.0f};

void Place(RenderView& v, const Rect& normalized, int screen_width, int screen_height) {
  v.x = static_cast<int>(std::lround(normalized.x * screen_width));
  v.y = static_cast<int>(std::lround(normalized.y * screen_height));
  // At least one pixel, since the renderer divides by the view's size: 0.001 of 400 is 0.4, which
  // rounds to 0 and becomes 1.
  v.width = std::max(1, static_cast<int>(std::lround(normalized.width * screen_width)));
  v.height = std::max(1, static_cast<int>(std::lround(normalized.height * screen_height)));
}

}  // namespace

RenderView RenderView::Of(const Camera& camera, int screen_width, int screen_height) {
  RenderView v;
  v.view = camera.worldToCameraMatrix();
  v.projection = camera.projectionMatrix();
  v.view_projection = v.projection * v.view;
  const Transform& t = camera.transform();
  v.position = t.position();
  v.right = t.right();
  v.up = t.up();
  v.forward = t.forward();
  v.far_clip = camera.farClipPlane();
  v.clear = camera.clearFlags();
  v.background = camera.backgroundColor();
  v.culling_mask = camera.cullingMask();
  Place(v, camera.rect(), screen_width, screen_height);
  return v;
}

RenderView RenderView::Overview(int screen_width, int screen_height) {
  RenderView v;
  Quat rotation = Quat::Euler(kOverviewAngles);
  v.position = kOverviewPosition;
  v.right = rotation * Vec3::right();
  v.up = rotation * Vec3::up();
  v.forward = rotation * Vec3::forward();
  v.far_clip = 2000.0f;
  // Inverting the camera's placement gives the matrix from world to camera space.
  v.view = Matrix4::TRS(v.position, rotation, Vec3::one()).inverse();
  float aspect = static_cast<float>(screen_width) / static_cast<float>(std::max(1, screen_height));
  v.projection = Matrix4::Perspective(60.0f, aspect, 0.3f, v.far_clip);
  v.view_projection = v.projection * v.view;
  Place(v, Rect{0, 0, 1, 1}, screen_width, screen_height);
  return v;
}

}  // namespace bs
