#pragma once

#include "engine/core/layers.h"
#include "engine/graphics/camera.h"
#include "engine/math/color.h"
#include "engine/math/matrix4.h"
#include "engine/math/vec3.h"

namespace bs {

// One camera's view for a frame: its matrices, where it stands and the pixels it covers.
struct RenderView {
  Matrix4 view;
  Matrix4 projection;
  Matrix4 view_projection;
  Vec3 position;
  Vec3 right;
  Vec3 up;
  Vec3 forward;
  float far_clip = 1000.0f;
  int x = 0;
  int y = 0;
  int width = 1;
  int height = 1;
  Camera::ClearFlags clear = Camera::ClearFlags::kSkybox;
  Color background;
  LayerMask culling_mask = kEverythingMask;
  // Nothing has been drawn since the frame cleared colour and depth.
  bool fresh_target = false;
  // The frame's only view: a mirror of the sea kept from an earlier frame can belong to it alone.
  bool only_view = false;
  // The overlays (sights and the like) are left out, to be drawn over the view once it has been
  // brought up to the screen's size: they stay as sharp as the interface.
  bool overlays_apart = false;

  static RenderView Of(const Camera& camera, int screen_width, int screen_height);
  // Where the renderer looks from when a scene has no camera: above the origin's sea, looking
  // north over it.
  static RenderView Overview(int screen_width, int screen_height);
};

}  // namespace bs
