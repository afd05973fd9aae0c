#include "engine/graphics/graphics_level.h"

#include <gtest/gtest.h>

#include "engine/graphics/quality_settings.h"

namespace bs {
namespace {

// What each level draws: the default one without multisampling, its 3D view at five eighths of
// the screen's size brought up filtered, with the mirror drawn every sixth frame; only "Good"
// multisamples at the full size.
TEST(GraphicsLevelTest, EachLevelDrawsWhatItPromises) {
  struct Case {
    int level;
    int samples;
    float view_scale;
    bool reflective_sea;
    int mirror_showings;
    bool sun_glitter;
  };
  const Case cases[] = {
      {0, 0, 0.625f, false, 0, false},
      {1, 0, 0.625f, false, 0, false},
      {2, 0, 0.625f, true, 5, false},
      {3, 4, 1.0f, true, 0, true},
  };
  for (const Case& c : cases) {
    const GraphicsLevel& level = GraphicsLevel::Of(c.level);
    EXPECT_EQ(level.samples, c.samples) << "level " << c.level;
    EXPECT_EQ(QualitySettings::AntiAliasingOf(c.level), c.samples) << "level " << c.level;
    EXPECT_FLOAT_EQ(level.view_scale, c.view_scale) << "level " << c.level;
    EXPECT_EQ(level.reflective_sea, c.reflective_sea) << "level " << c.level;
    EXPECT_EQ(level.mirror_showings, c.mirror_showings) << "level " << c.level;
    EXPECT_EQ(level.sun_glitter, c.sun_glitter) << "level " << c.level;
  }
}

TEST(GraphicsLevelTest, ALevelOutsideTheNamesReadsAsTheNearest) {
  EXPECT_EQ(&GraphicsLevel::Of(-1), &GraphicsLevel::Of(0));
  EXPECT_EQ(&GraphicsLevel::Of(7), &GraphicsLevel::Of(3));
}

}  // namespace
}  // namespace bs
