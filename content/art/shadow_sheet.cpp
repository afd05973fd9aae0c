#include "content/art/shadow_sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/core/world.h"
#include "engine/graphics/texture_registry.h"
#include "engine/math/quat.h"
#include "engine/math/vec3.h"
#include "game/effects/ship_shadow.h"

namespace bs {
namespace art {
namespace {

// The hull's outline, in shares of the plane's side: a transom stern and a rounded, pointed bow.
constexpr float kHalfLength = 0.5f * kShadowLengthShare;
constexpr float kHalfBeam = 0.14f * kShadowLengthShare;
// Width of the soft edge, either side of the outline.
constexpr float kSoftness = 0.05f;
constexpr float kDarkness = 0.6f;
// A hint of the sea's blue in the dark, so it reads as shade on water rather than a black hole.
constexpr std::uint8_t kShade[3] = {4, 10, 16};

float SmoothEdge(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// Half the hull's width at u, from -1 (stern) to 1 (stem).
float HalfWidth(float u) {
  if (u > 0.2f) {
    const float k = (u - 0.2f) / 0.8f;
    return kHalfBeam * std::sqrt(std::max(0.0f, 1.0f - k * k));
  }
  if (u < -0.4f) return kHalfBeam * (0.75f + 0.25f * (u + 1.0f) / 0.6f);
  return kHalfBeam;
}

// Opacity of the shadow at a point (along the keel, across it) from the plane's centre.
float Shade(float along, float across) {
  const float u = std::clamp(along / kHalfLength, -1.0f, 1.0f);
  const float outside = std::max(std::abs(across) - HalfWidth(u), std::abs(along) - kHalfLength);
  return kDarkness * (1.0f - SmoothEdge(-kSoftness, kSoftness, outside));
}

int Wrap(long value, int count) {
  const long r = value % count;
  return static_cast<int>(r < 0 ? r + count : r);
}

}  // namespace

Vec2 ShadowBowDirection(float heading) {
  // The plane keeps one orientation on the water; its uv run along its own x and z.
  const Vec3 bow = Quat::Euler(0.0f, heading, 0.0f) * Vec3::forward();
  const Vec3 on_plane = Quat::Inverse(Quat::Euler(0.0f, ShipShadow::kPlaneYaw, 0.0f)) * bow;
  return Vec2{on_plane.x, on_plane.z}.normalized();
}

Texture DrawShadowSheet() {
  Texture sheet;
  sheet.name = std::string(kShadowSheetName);
  sheet.width = kShadowSheetColumns * kShadowCellTexels;
  sheet.height = kShadowSheetRows * kShadowCellTexels;
  sheet.rgba.assign(static_cast<std::size_t>(sheet.width) * sheet.height * 4u, 0);
  for (std::size_t i = 0; i < sheet.rgba.size(); i += 4) {
    std::copy(std::begin(kShade), std::end(kShade), sheet.rgba.begin() + static_cast<long>(i));
  }
  const int headings = kShadowSheetColumns * kShadowSheetRows;
  for (int k = 0; k < headings; ++k) {
    // Drawn for the middle of the ten degrees that show it.
    const float heading = 10.0f * static_cast<float>(k) + 5.0f;
    const Vec2 offset = ShipShadow::SheetOffset(heading, kShadowSheetColumns, kShadowSheetRows);
    const Vec2 bow = ShadowBowDirection(heading);
    // The window of the sheet the plane shows for this heading, first texel at its lower left.
    const long x0 = std::lround(offset.x * static_cast<float>(sheet.width));
    const long y0 = std::lround(offset.y * static_cast<float>(sheet.height));
    for (int j = 0; j < kShadowCellTexels; ++j) {
      const float t = (static_cast<float>(j) + 0.5f) / kShadowCellTexels - 0.5f;
      const int y = Wrap(y0 + j, sheet.height);
      for (int i = 0; i < kShadowCellTexels; ++i) {
        const float s = (static_cast<float>(i) + 0.5f) / kShadowCellTexels - 0.5f;
        const float along = s * bow.x + t * bow.y;
        const float across = t * bow.x - s * bow.y;
        const int x = Wrap(x0 + i, sheet.width);
        const float alpha = Shade(along, across);
        sheet.rgba[(static_cast<std::size_t>(y) * sheet.width + x) * 4u + 3u] =
            static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
      }
    }
  }
  return sheet;
}

TextureHandle ShadowSheet(World& world) {
  TextureRegistry& textures = TextureRegistry::Of(world);
  if (TextureHandle sheet = textures.Find(kShadowSheetName)) return sheet;
  Texture sheet = DrawShadowSheet();
  return textures.Register(kShadowSheetName, sheet.width, sheet.height, std::move(sheet.rgba));
}

MaterialHandle ShadowSheetMaterial(World& world) {
  ShadowSheet(world);
  auto material = std::make_shared<Material>("Unlit", Color::white());
  material->SetName("ShipShadow");
  material->SetMainTexture(std::string(kShadowSheetName));
  material->SetTransparent(true);
  return material;
}

}  // namespace art
}  // namespace bs
