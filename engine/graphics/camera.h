#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/graphics/ray.h"
#include "engine/math/color.h"
#include "engine/math/matrix4.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"
#include "engine/ui/rect.h"

namespace bs {

class World;

// A view of the World from its object: looks along the object's forward (+Z), up is the
// object's up. Screen points are pixels from the bottom-left corner of the screen with z the
// depth in world units in front of the camera (zero or negative for points at or behind it);
// viewport points are the same over 0..1 of the camera's rectangle.
class Camera : public Component {
 public:
  static constexpr const char* kMainCameraTag = "MainCamera";
  // The screen size when the World has no Input system (a server or a bare test World).
  static constexpr int kDefaultScreenWidth = 1280;
  static constexpr int kDefaultScreenHeight = 720;

  enum class ClearFlags { kSkybox, kSolidColor, kDepthOnly, kNothing };

  // The enabled camera on an active object tagged "MainCamera", the first one made; nullptr
  // when there is none.
  static Camera* Main(World& world);
  // Enabled cameras on active objects, lowest depth first (the order they are drawn).
  static std::vector<Camera*> AllCameras(World& world);

  // Vertical, in degrees; kept within 1..179.
  float fieldOfView() const { return field_of_view_; }
  void SetFieldOfView(float degrees);
  float nearClipPlane() const { return near_clip_; }
  // Kept above zero and below the far plane.
  void SetNearClipPlane(float distance);
  float farClipPlane() const { return far_clip_; }
  void SetFarClipPlane(float distance);
  bool orthographic() const { return orthographic_; }
  void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
  // Half the view's height in world units.
  float orthographicSize() const { return orthographic_size_; }
  void SetOrthographicSize(float size);

  // Cameras with a higher depth draw over those with a lower one.
  float depth() const { return depth_; }
  void SetDepth(float depth) { depth_ = depth; }
  ClearFlags clearFlags() const { return clear_flags_; }
  void SetClearFlags(ClearFlags flags) { clear_flags_ = flags; }
  Color backgroundColor() const { return background_color_; }
  void SetBackgroundColor(Color color) { background_color_ = color; }
  LayerMask cullingMask() const { return culling_mask_; }
  void SetCullingMask(LayerMask mask) { culling_mask_ = mask; }

  // The part of the screen the camera draws into, in 0..1 (full screen by default).
  Rect rect() const { return rect_; }
  void SetRect(Rect normalized);
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  // The whole screen: the Input system's size, else the default size.
  Vec2 screenSize() const;
  // Width over height of the camera's pixel rectangle unless set.
  float aspect() const;
  void SetAspect(float aspect);
  void ResetAspect() { aspect_override_ = 0.0f; }

  // Left-handed view space: X right, Y up, Z forward from the camera; scale is ignored.
  Matrix4 worldToCameraMatrix() const;
  Matrix4 cameraToWorldMatrix() const;
  // Clip space for OpenGL (depth -1..1).
  Matrix4 projectionMatrix() const;

  Vec3 WorldToScreenPoint(Vec3 world_point) const;
  Vec3 WorldToViewportPoint(Vec3 world_point) const;
  // The world point at the screen point, z world units in front of the camera.
  Vec3 ScreenToWorldPoint(Vec3 screen_point) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport_point) const;
  Vec3 ScreenToViewportPoint(Vec3 screen_point) const;
  Vec3 ViewportToScreenPoint(Vec3 viewport_point) const;
  // From the near plane through the screen point, away from the camera.
  Ray ScreenPointToRay(Vec2 screen_point) const;
  Ray ViewportPointToRay(Vec2 viewport_point) const;

 private:
  float field_of_view_ = 60.0f;
  float near_clip_ = 0.3f;
  float far_clip_ = 1000.0f;
  bool orthographic_ = false;
  float orthographic_size_ = 5.0f;
  float depth_ = 0.0f;
  ClearFlags clear_flags_ = ClearFlags::kSkybox;
  Color background_color_ = Color::FromBytes(40, 70, 120);
  LayerMask culling_mask_ = kEverythingMask;
  Rect rect_{0.0f, 0.0f, 1.0f, 1.0f};
  float aspect_override_ = 0.0f;
};

}  // namespace bs
