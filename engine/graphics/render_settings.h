#pragma once

#include "engine/graphics/material.h"
#include "engine/math/color.h"

namespace bs {

class World;

// The look of the whole scene: ambient light, distance fog and the sky. One per World
// (world.Context<RenderSettings>()); the map sets them when it is built.
struct RenderSettings {
  enum class FogMode { kLinear, kExponential, kExponentialSquared };

  static RenderSettings& Of(World& world);

  Color ambient_light = Color{0.2f, 0.2f, 0.2f, 1.0f};
  bool fog = false;
  FogMode fog_mode = FogMode::kLinear;
  Color fog_color = Color{0.5f, 0.5f, 0.5f, 1.0f};
  // Linear fog starts and ends at these camera distances (world units).
  float fog_start_distance = 0.0f;
  float fog_end_distance = 300.0f;
  // Exponential fogs thin the view by this much per world unit.
  float fog_density = 0.01f;
  // The sky gradient, overhead and at the horizon, drawn when no sky material is set.
  Color sky_color = Color{0.35f, 0.55f, 0.85f, 1.0f};
  Color sky_horizon_color = Color{0.75f, 0.85f, 0.95f, 1.0f};
  MaterialHandle skybox;
};

}  // namespace bs
