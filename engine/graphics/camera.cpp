/*
 * Converts points between world, viewport and screen space, and builds the view and projection
 * matrices from the object's transform and the lens settings. World points go through view space
 * to the viewport and from there through pixelRect to the screen; the way back reverses these
 * steps, and rays are built on it. The setters ignore or clamp lens values that the projections
 * could not use.
 */
#include "engine/graphics/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/input/input.h"

namespace bs {
namespace {

// Screen points at or behind the camera still get finite coordinates.
constexpr float kMinDepth = 1e-6f;

}  // namespace

Camera* Camera::Main(World& world) {
  for (GameObject* object : world.FindObjectsWithTag(kMainCameraTag)) {
    // A disabled camera does not end the search: later cameras on the same object and later tagged
    // objects are still tried.
    for (Camera* camera : object->GetComponents<Camera>()) {
      if (camera->isActiveAndEnabled()) return camera;
    }
  }
  return nullptr;
}

std::vector<Camera*> Camera::AllCameras(World& world) {
  std::vector<Camera*> cameras;
  for (Camera* camera : world.FindObjectsOfType<Camera>()) {
    if (camera->isActiveAndEnabled()) cameras.push_back(camera);
  }
  // The sort is stable, so cameras of equal depth keep the order in which the World lists them.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
  return cameras;
}

void Camera::SetFieldOfView(float degrees) {
  if (!std::isfinite(degrees)) return;
  // At 0 degrees the tangent in the projections would be zero, and towards 180 it grows without
  // bound.
  field_of_view_ = Mathf::Clamp(degrees, 1.0f, 179.0f);
}

void Camera::SetNearClipPlane(float distance) {
  if (!std::isfinite(distance)) return;
  near_clip_ = std::max(distance, 0.01f);
  // The far plane gives way here: near 2000 with far 1000 moves far to about 2000.01.
  if (far_clip_ <= near_clip_) far_clip_ = near_clip_ + 0.01f;
}

void Camera::SetFarClipPlane(float distance) {
  if (!std::isfinite(distance)) return;
  // Here the near plane holds instead: with near at 0.3, asking for 0.1 gives 0.31.
  far_clip_ = std::max(distance, near_clip_ + 0.01f);
}

void Camera::SetOrthographicSize(float size) {
  // WorldToViewportPoint divides by this size, so zero, negative and non-finite values leave the
  // old one in place.
  if (std::isfinite(size) && size > 0.0f) orthographic_size_ = size;
}

void Camera::SetRect(Rect normalized) {
  float x0 = Mathf::Clamp01(normalized.xMin());
  float y0 = Mathf::Clamp01(normalized.yMin());
  float x1 = Mathf::Clamp01(normalized.xMax());
  float y1 = Mathf::Clamp01(normalized.yMax());
  // Edges are clamped rather than the width, so an overhanging rectangle is cut: x -0.5 with width
  // 1 becomes 0 to 0.5. The max calls turn a negative size into an empty rectangle.
  rect_ = Rect::MinMax(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

Vec2 Camera::screenSize() const {
  if (const Input* input = world().FindSystem<Input>()) return input->screenSize();
  return {static_cast<float>(kDefaultScreenWidth), static_cast<float>(kDefaultScreenHeight)};
}

Rect Camera::pixelRect() const {
  Vec2 screen = screenSize();
  return {rect_.x * screen.x, rect_.y * screen.y, rect_.width * screen.x, rect_.height * screen.y};
}

int Camera::pixelWidth() const {
  return Mathf::RoundToInt(pixelRect().width);
}

int Camera::pixelHeight() const {
  return Mathf::RoundToInt(pixelRect().height);
}

float Camera::aspect() const {
  // Zero means no override, which is why ResetAspect stores it and SetAspect refuses it.
  if (aspect_override_ > 0.0f) return aspect_override_;
  Rect pixels = pixelRect();
  return pixels.height > 0.0f ? pixels.width / pixels.height : 1.0f;
}

void Camera::SetAspect(float aspect) {
  if (std::isfinite(aspect) && aspect > 0.0f) aspect_override_ = aspect;
}

Matrix4 Camera::cameraToWorldMatrix() const {
  return Matrix4::TRS(transform().position(), transform().rotation(), Vec3::one());
}

Matrix4 Camera::worldToCameraMatrix() const {
  // The inverse of a rotation and a translation: the transposed rotation, moved back.
  Quat inverse = Quat::Inverse(transform().rotation());
  return Matrix4::TRS(inverse * -transform().position(), inverse, Vec3::one());
}

Matrix4 Camera::projectionMatrix() const {
  if (orthographic_) {
    float half_height = orthographic_size_;
    // With size 5 on a 1280 by 720 view the half width is 5 * 1.78 = 8.9.
    float half_width = orthographic_size_ * aspect();
    return Matrix4::Orthographic(-half_width, half_width, -half_height, half_height, near_clip_,
                                 far_clip_);
  }
  return Matrix4::Perspective(field_of_view_, aspect(), near_clip_, far_clip_);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world_point) const {
  Vec3 view = Quat::Inverse(transform().rotation()) * (world_point - transform().position());
  float x;
  float y;
  if (orthographic_) {
    x = view.x / (orthographic_size_ * aspect());
    y = view.y / orthographic_size_;
  } else {
    // At 60 degrees and depth 10 the view's top edge is at height 10 * tan(30) = 5.77; a point
    // there gets y = 1.
    float tan_half = std::tan(field_of_view_ * Mathf::kDeg2Rad * 0.5f);
    // copysign keeps the point on its own side of the camera while its depth is kept away from
    // zero.
    float depth = std::fabs(view.z) < kMinDepth ? std::copysign(kMinDepth, view.z) : view.z;
    x = view.x / (depth * tan_half * aspect());
    y = view.y / (depth * tan_half);
  }
  // Moves -1..1 to 0..1. The z returned is the true view depth, not the one adjusted for the
  // division, so its sign still tells front from behind.
  return {(x + 1.0f) * 0.5f, (y + 1.0f) * 0.5f, view.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world_point) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world_point));
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport_point) const {
  float x = viewport_point.x * 2.0f - 1.0f;
  float y = viewport_point.y * 2.0f - 1.0f;
  float depth = viewport_point.z;
  Vec3 view;
  if (orthographic_) {
    view = {x * orthographic_size_ * aspect(), y * orthographic_size_, depth};
  } else {
    float tan_half = std::tan(field_of_view_ * Mathf::kDeg2Rad * 0.5f);
    // The view widens with depth, so at depth 0 every viewport point lands on the camera itself.
    view = {x * depth * tan_half * aspect(), y * depth * tan_half, depth};
  }
  return transform().position() + transform().rotation() * view;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen_point) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen_point));
}

Vec3 Camera::ScreenToViewportPoint(Vec3 screen_point) const {
  Rect pixels = pixelRect();
  // An empty rectangle divides by 1 instead of 0.
  float w = pixels.width > 0.0f ? pixels.width : 1.0f;
  float h = pixels.height > 0.0f ? pixels.height : 1.0f;
  return {(screen_point.x - pixels.x) / w, (screen_point.y - pixels.y) / h, screen_point.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 viewport_point) const {
  Rect pixels = pixelRect();
  // For the right half of a 1280 wide screen, viewport x 0.5 gives 640 + 0.5 * 640 = 960.
  return {pixels.x + viewport_point.x * pixels.width, pixels.y + viewport_point.y * pixels.height,
          viewport_point.z};
}

Ray Camera::ViewportPointToRay(Vec2 viewport_point) const {
  Vec3 on_near = ViewportToWorldPoint({viewport_point.x, viewport_point.y, near_clip_});
  if (orthographic_) return Ray(on_near, transform().forward());
  // Perspective rays fan out from the camera's position; the near plane, at least 0.01 away, gives
  // them a direction.
  return Ray(on_near, on_near - transform().position());
}

Ray Camera::ScreenPointToRay(Vec2 screen_point) const {
  // The zero depth has no effect, since only x and y are passed on.
  Vec3 viewport = ScreenToViewportPoint({screen_point.x, screen_point.y, 0.0f});
  return ViewportPointToRay({viewport.x, viewport.y});
}

}  // namespace bs
