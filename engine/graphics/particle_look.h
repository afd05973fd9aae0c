#pragma once

#include "engine/math/color.h"

namespace bs {

// How a particle system's billboards show: their colour times the tint (and the material's
// colour), laid over what lies behind them or, as fire glows, added to it as light.
struct ParticleLook {
  enum class Blend { kAlpha, kAdditive };

  Color tint = Color::white();
  Blend blend = Blend::kAlpha;
};

}  // namespace bs
