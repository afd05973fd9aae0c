/*
 * Tests the line renderer as plain data, with nothing drawn: its points, width, colour and bounds.
 * Then come the settings kept for each world, quality and render look, which are reached through
 * Of(world) and checked against a second world to show that nothing is shared. The last test
 * covers the choice of the light that serves as the sun.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/graphics/light.h"
#include "engine/graphics/line_renderer.h"
#include "engine/graphics/quality_settings.h"
#include "engine/graphics/render_settings.h"

namespace bs {
namespace {

TEST(LineRendererTest, AimRibbonHoldsItsPoints) {
  World world;
  GameObject* object = world.CreateObject("Path");
  auto* line = object->AddComponent<LineRenderer>();
  EXPECT_EQ(line->positionCount(), 0);
  line->SetPositions({{0, 0, 0}, {0, 2, 5}, {0, 0, 10}});
  line->SetPositionCount(5);
  EXPECT_EQ(line->GetPosition(4), (Vec3{0, 0, 10})) << "new points start at the last one";
  line->SetPosition(4, {0, -1, 12});
  // Writing outside the five points is ignored and does not grow the line; reading outside them
  // gives zero.
  line->SetPosition(9, {9, 9, 9});
  line->SetPosition(-1, {9, 9, 9});
  EXPECT_EQ(line->GetPosition(9), Vec3::zero());
  // Shrinking cuts from the end, so the first two points stay as they were. A negative count is
  // taken as zero.
  line->SetPositionCount(2);
  ASSERT_EQ(line->positions().size(), 2u);
  EXPECT_EQ(line->positions()[1], (Vec3{0, 2, 5}));
  line->SetPositionCount(-3);
  EXPECT_EQ(line->positionCount(), 0);
}

TEST(LineRendererTest, LocalPointsFollowTheObject) {
  World world;
  GameObject* object = world.CreateObject("Gun");
  auto* line = object->AddComponent<LineRenderer>();
  line->SetUseWorldSpace(false);
  line->SetPositions({{0, 0, 0}, {0, 0, 10}});
  object->transform().SetPosition({5, 1, 0});
  object->transform().SetEulerAngles({0, 90, 0});
  std::vector<Vec3> world_points = line->WorldPositions();
  EXPECT_EQ(world_points[0], (Vec3{5, 1, 0}));
  // Turned 90 degrees about y, the local point (0, 0, 10) becomes (10, 0, 0), and the object's
  // position (5, 1, 0) makes it (15, 1, 0).
  EXPECT_EQ(world_points[1], (Vec3{15, 1, 0}));
  line->SetWidth(1.0f, 0.0f);
  // The bounds grow by half the widest part, 0.5, on every side, also at the far end where the
  // width is 0.
  EXPECT_EQ(line->bounds().min(), (Vec3{4.5f, 0.5f, -0.5f}));
  EXPECT_EQ(line->bounds().max(), (Vec3{15.5f, 1.5f, 0.5f}));
}

TEST(LineRendererTest, WidthAndColourRunAlongTheRibbon) {
  World world;
  auto* line = world.CreateObject("Path")->AddComponent<LineRenderer>();
  line->SetWidth(0.4f, 0.0f);
  line->SetColors(Color::white(), Color::white().WithAlpha(0.0f));
  EXPECT_FLOAT_EQ(line->WidthAt(0.0f), 0.4f);
  EXPECT_FLOAT_EQ(line->WidthAt(0.5f), 0.2f);
  // The place along the ribbon is clamped to 0 to 1, so 2 reads as the end. Between the ends width
  // and colour are mixed evenly: alpha at 0.25 is 0.75.
  EXPECT_FLOAT_EQ(line->WidthAt(2.0f), 0.0f);
  EXPECT_FLOAT_EQ(line->ColorAt(0.25f).a, 0.75f);
  line->SetWidth(-1.0f, 1.0f);
  EXPECT_FLOAT_EQ(line->startWidth(), 0.0f);
}

TEST(QualitySettingsTest, LevelsAreSetByTheGameAndKeptPerWorld) {
  World world;
  World other;
  QualitySettings& quality = QualitySettings::Of(world);
  EXPECT_EQ(quality.GetQualityLevel(), 2);
  EXPECT_EQ(quality.levelName(), "Medium");
  EXPECT_EQ(quality.antiAliasing(), 0);

  // With false the level and its name change at once, but the costly multisampling keeps its old
  // value. The later call with the default argument applies it and brings 4 samples.
  EXPECT_TRUE(quality.SetQualityLevel(3, false));
  EXPECT_EQ(quality.levelName(), "Good");
  EXPECT_EQ(quality.antiAliasing(), 0) << "held back until expensive changes are applied";
  EXPECT_TRUE(quality.SetQualityLevel(1, false));
  EXPECT_EQ(quality.levelName(), "Fast");
  EXPECT_TRUE(quality.SetQualityLevel(3));
  EXPECT_EQ(quality.levelName(), "Good");
  EXPECT_EQ(quality.antiAliasing(), 4);
  EXPECT_TRUE(quality.SetQualityLevel(0));
  EXPECT_EQ(quality.levelName(), "Fastest");
  EXPECT_EQ(quality.antiAliasing(), 0);

  EXPECT_FALSE(quality.SetQualityLevel(4));
  EXPECT_FALSE(quality.SetQualityLevel(-1));
  // A refused level changes nothing: 0 stays, and 4 is not clamped to 3.
  EXPECT_EQ(quality.GetQualityLevel(), 0);
  EXPECT_TRUE(world.log().Contains("quality level 4"));

  EXPECT_EQ(QualitySettings::Of(other).GetQualityLevel(), 2);
  EXPECT_EQ(QualitySettings::names(),
            (std::vector<std::string>{"Fastest", "Fast", "Medium", "Good"}));
}

TEST(RenderSettingsTest, EachWorldHasItsOwnLook) {
  World world;
  World other;
  RenderSettings::Of(world).ambient_light = Color::red();
  RenderSettings::Of(world).fog = true;
  EXPECT_EQ(RenderSettings::Of(world).ambient_light, Color::red());
  EXPECT_FALSE(RenderSettings::Of(other).fog);
}

TEST(RenderSettingsTest, TheSunIsTheFirstLiveDirectionalLight) {
  World world;
  EXPECT_EQ(Light::Sun(world), nullptr);
  // The lamp is created first but is a point light, so it must be passed over. The other two give
  // no type and are directional by default.
  world.CreateObject("Lamp")->AddComponent<Light>(Light::Type::kPoint);
  Light* sun = world.CreateObject("Sun")->AddComponent<Light>();
  Light* moon = world.CreateObject("Moon")->AddComponent<Light>();
  EXPECT_EQ(Light::Sun(world), sun);
  sun->gameObject().SetActive(false);
  EXPECT_EQ(Light::Sun(world), moon);
}

}  // namespace
}  // namespace bs
