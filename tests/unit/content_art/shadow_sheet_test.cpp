#include <gtest/gtest.h>

#include <cmath>

#include "content/art/shadow_sheet.h"
#include "engine/core/world.h"
#include "engine/graphics/texture_registry.h"
#include "engine/math/quat.h"
#include "game/effects/ship_shadow.h"

namespace bs {
namespace {

// Opacity 0..1 of the sheet where the shadow plane, showing the image of heading, has the uv
// (s, t), as the renderer samples it.
float AlphaAt(const Texture& sheet, float heading, float s, float t) {
  const Vec2 offset = ShipShadow::SheetOffset(heading, 6, 6);
  auto wrap = [](float v) { return v - std::floor(v); };
  const int x = static_cast<int>(wrap(offset.x + s / 6.0f) * static_cast<float>(sheet.width));
  const int y = static_cast<int>(wrap(offset.y + t / 6.0f) * static_cast<float>(sheet.height));
  return sheet.rgba[(static_cast<std::size_t>(y) * sheet.width + x) * 4u + 3u] / 255.0f;
}

// Where the bow of a ship heading so many degrees points on its shadow plane, in uv: the plane
// lies in its one orientation, its u along its x and its v along its z.
Vec2 BowOnPlane(float heading) {
  const Vec3 bow = Quat::Euler(0, heading, 0) * Vec3::forward();
  const Vec3 local = Quat::Inverse(Quat::Euler(0, ShipShadow::kPlaneYaw, 0)) * bow;
  return Vec2{local.x, local.z}.normalized();
}

TEST(ShadowSheet, EachHeadingsImageIsDarkestAlongTheHullAndClearAtItsEdges) {
  const Texture sheet = art::DrawShadowSheet();
  ASSERT_EQ(sheet.width, 6 * art::kShadowCellTexels);
  ASSERT_EQ(sheet.height, 6 * art::kShadowCellTexels);
  ASSERT_EQ(sheet.rgba.size(), static_cast<std::size_t>(sheet.width * sheet.height * 4));
  for (int k = 0; k < 36; ++k) {
    for (const float heading : {10.0f * k, 10.0f * k + 5.0f, 10.0f * k + 9.9f}) {
      const Vec2 bow = BowOnPlane(heading);
      const Vec2 beam{-bow.y, bow.x};
      EXPECT_GT(AlphaAt(sheet, heading, 0.5f, 0.5f), 0.5f) << heading << " under the hull";
      for (const float reach : {0.2f, 0.3f}) {
        for (const float sign : {1.0f, -1.0f}) {
          const float along =
              AlphaAt(sheet, heading, 0.5f + sign * reach * bow.x, 0.5f + sign * reach * bow.y);
          const float across =
              AlphaAt(sheet, heading, 0.5f + sign * reach * beam.x, 0.5f + sign * reach * beam.y);
          EXPECT_GT(along, 0.4f) << heading << " along " << sign * reach;
          EXPECT_LT(across, 0.05f) << heading << " across " << sign * reach;
        }
      }
      // Nothing reaches the image's border, where the next one begins.
      for (int i = 0; i < 32; ++i) {
        const float u = (static_cast<float>(i) + 0.5f) / 32.0f;
        for (const Vec2 edge : {Vec2{u, 0.01f}, Vec2{u, 0.99f}, Vec2{0.01f, u}, Vec2{0.99f, u}}) {
          EXPECT_EQ(AlphaAt(sheet, heading, edge.x, edge.y), 0.0f) << heading;
        }
      }
    }
  }
}

TEST(ShadowSheet, AWorldDrawsItsSheetOnceAndGivesEveryShipItsOwnMaterial) {
  World world;
  const TextureHandle sheet = art::ShadowSheet(world);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(art::ShadowSheet(world), sheet);
  EXPECT_EQ(TextureRegistry::Of(world).Find(art::kShadowSheetName), sheet);
  const MaterialHandle a = art::ShadowSheetMaterial(world);
  const MaterialHandle b = art::ShadowSheetMaterial(world);
  EXPECT_NE(a, b);
  for (const MaterialHandle& m : {a, b}) {
    EXPECT_EQ(m->mainTexture(), art::kShadowSheetName);
    EXPECT_TRUE(m->transparent());
  }
  EXPECT_EQ(TextureRegistry::Of(world).Find(art::kShadowSheetName), sheet);
}

}  // namespace
}  // namespace bs
