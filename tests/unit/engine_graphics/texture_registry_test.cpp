/*
 * Checks that a World's texture registry accepts pixels that match the stated size and finds them
 * again by name.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/world.h"
#include "engine/graphics/texture_registry.h"

namespace bs {
namespace {

TEST(TextureRegistry, KeepsImagesByNameAndRefusesPixelsThatDoNotFitTheSize) {
  struct Case {
    int width;
    int height;
    std::size_t bytes;
    bool kept;
  };
  // Four bytes per pixel: 2 x 3 needs 24. The last two cases satisfy width * height * 4 and are
  // still refused, so each side must be positive by itself.
  for (const Case c : {Case{2, 3, 24, true}, Case{1, 1, 4, true}, Case{2, 3, 23, false},
                       Case{2, 3, 28, false}, Case{0, 3, 0, false}, Case{-2, -3, 24, false}}) {
    World world;
    TextureRegistry& textures = TextureRegistry::Of(world);
    const TextureHandle t =
        textures.Register("Sheet", c.width, c.height, std::vector<std::uint8_t>(c.bytes, 7));
    EXPECT_EQ(t != nullptr, c.kept) << c.width << "x" << c.height << " " << c.bytes;
    // For a refused image both handles are null, so nothing was stored under the name.
    EXPECT_EQ(textures.Find("Sheet"), t);
    if (t) {
      EXPECT_EQ(t->name, "Sheet");
      EXPECT_EQ(t->width, c.width);
      EXPECT_EQ(t->height, c.height);
    }
  }
}

TEST(TextureRegistry, ANewImageUnderANameReplacesTheOldOneForLaterLookUps) {
  World world;
  TextureRegistry& textures = TextureRegistry::Of(world);
  const TextureHandle old = textures.Register("Sheet", 1, 1, {1, 2, 3, 4});
  const TextureHandle fresh = textures.Register("Sheet", 1, 1, {5, 6, 7, 8});
  EXPECT_EQ(textures.Find("Sheet"), fresh);
  // The old handle keeps its own pixels after the replacement; the name alone moves to the new
  // image.
  EXPECT_EQ(old->rgba[0], 1);
  EXPECT_EQ(fresh->rgba[0], 5);
  EXPECT_EQ(textures.Find("Other"), nullptr);
  // Each World has its own registry, so names do not leak between them.
  World other;
  EXPECT_EQ(TextureRegistry::Of(other).Find("Sheet"), nullptr);
}

}  // namespace
}  // namespace bs
