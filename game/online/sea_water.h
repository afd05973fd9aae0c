#pragma once

#include "engine/core/component.h"
#include "engine/graphics/material.h"

namespace bs {

// The water surface of a battle map: its renderer draws the map's water material, either simply
// or with the sky and the ships mirrored in it.
class SeaWater : public Component {
 public:
  enum class Mode { kSimple, kReflective };

  Mode mode() const { return mode_; }
  void SetMode(Mode mode);
  // The renderer takes its own copy of the map's water, in this surface's mode; the map's record
  // stays as it is.
  void UseMaterial(const MaterialHandle& water);

 private:
  void Apply();

  Mode mode_ = Mode::kReflective;
};

}  // namespace bs
