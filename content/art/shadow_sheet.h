#pragma once

#include <string_view>

#include "engine/graphics/material.h"
#include "engine/graphics/texture.h"
#include "engine/math/vec2.h"

namespace bs {

class World;

namespace art {

// The sheet of ship shadows seen from above: 6 x 6 cells, one for every ten degrees of heading,
// each placed where ShipShadow looks for its heading's image. A soft dark hull, bow towards the
// heading as the shadow's plane lies on the water, fading out well inside its cell, so that
// neighbouring images never bleed into each other.
inline constexpr std::string_view kShadowSheetName = "ShipShadowSheet";
inline constexpr int kShadowSheetColumns = 6;
inline constexpr int kShadowSheetRows = 6;
inline constexpr int kShadowCellTexels = 64;
// Share of the shadow plane's side that the shadow's length covers.
inline constexpr float kShadowLengthShare = 0.78f;

// The heading's direction across its image (u, v), a unit vector: where the bow points.
Vec2 ShadowBowDirection(float heading);
// The sheet, drawn anew.
Texture DrawShadowSheet();
// The World's sheet, registered under kShadowSheetName on first use.
TextureHandle ShadowSheet(World& world);
// A material of its own for one ship's shadow plane (its offset follows that ship's heading):
// unlit, blended, showing the World's sheet.
MaterialHandle ShadowSheetMaterial(World& world);

}  // namespace art
}  // namespace bs
