#pragma once

#include <string>

#include "engine/graphics/material.h"
#include "engine/math/color.h"

namespace bs {

// One battle map as the port selection offers it: the map object by resource name (the built
// instance takes the same name), the water's material, the sky and the ambient light.
struct Map {
  std::string MapName;
  MaterialHandle WaterMaterial;
  MaterialHandle SkyBoxMaterial;
  Color AmbientColor;
};

// The offline scenes' map list holds the same records.
using Maps = Map;

}  // namespace bs
