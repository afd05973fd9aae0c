#pragma once

#include "engine/math/vec2.h"
#include "engine/math/vec3.h"

namespace bs {

class Camera;
class GameObject;
class World;

// The label over a ship as the ship templates lay it out: a root with a transparency group,
// the bar "HealthBar" (a horizontal fill) and the captain's name "ShipName" above it.
GameObject* BuildShipLabel(World& world, GameObject* parent);

// Where a label that follows a point in the world stands this frame. Labels show fully up to
// kFadeFrom units from the camera, fade out linearly, and hide from kHiddenFrom units on or
// when the point lies behind the camera.
struct FollowedPoint {
  static constexpr float kFadeFrom = 250.0f;
  static constexpr float kHiddenFrom = 500.0f;

  Vec3 screen_position;  // pixels, z = depth in front of the camera
  float distance = 0.0f;
  bool shown = false;
  float alpha = 0.0f;
  Vec2 anchored_position;  // canvas units from the canvas centre
};

// screen_size in pixels; scale is canvas units per pixel on each axis.
FollowedPoint FollowPoint(const Camera& camera, Vec3 point, Vec2 screen_size, Vec2 scale);

}  // namespace bs
