#include <cmath>
#include <string>

#include "engine/graphics/light.h"
#include "engine/graphics/line_renderer.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/mesh_shapes.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/quality_settings.h"
#include "engine/graphics/render_settings.h"
#include "engine/physics/plane_collider.h"
#include "tests/render/render_fixture.h"

namespace bs::testing {
namespace {

void AddOpenSea(World& world) {
  GameObject* sea = world.CreateObject("Sea");
  sea->SetTag("Water");
  sea->SetLayer(world.layers().NameToLayer("Water"));
  sea->AddComponent<PlaneCollider>();
}

void AddSeaMesh(World& world) {
  GameObject* sea = world.CreateObject("Sea");
  sea->AddComponent<MeshFilter>(MeshShapes::PlaneGrid(4000, 4000, 8, 8));
  auto* renderer = sea->AddComponent<MeshRenderer>();
  renderer->SetSharedMaterial(std::make_shared<Material>("Sea"));
}

GameObject* AddBox(World& world, Vec3 position, Vec3 size, Color color,
                   const char* shader = "Unlit") {
  GameObject* box = world.CreateObject("Box");
  box->transform().SetPosition(position);
  box->AddComponent<MeshFilter>(MeshShapes::Box(size));
  box->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>(shader, color));
  return box;
}

bool IsRed(Color c) {
  return c.r > 0.8f && c.g < 0.25f && c.b < 0.25f;
}

struct SeaCase {
  const char* name;
  void (*add_sea)(World&);
};

class SeaTest : public RenderTest, public ::testing::WithParamInterface<SeaCase> {};

TEST_P(SeaTest, SeaSeenFromALevelCameraCoversTheLowerHalfAndTheSkyTheUpper) {
  auto world = NewWorld();
  AddCamera(*world, {0, 10, 0}, {0, 0, 0});
  GetParam().add_sea(*world);
  world->Step(1.0f / 60.0f);
  Screenshot shot = Draw(*world);

  auto sky_only = NewWorld();
  AddCamera(*sky_only, {0, 10, 0}, {0, 0, 0});
  sky_only->Step(1.0f / 60.0f);
  Screenshot sky = Draw(*sky_only);

  // The horizon of a level camera is the middle row.
  for (int y : {5, kHeight / 4, kHeight / 2 - 8}) {
    for (int x : {10, kWidth / 2, kWidth - 10}) {
      Color sea = PixelAt(shot, x, y);
      EXPECT_GT(Difference(sea, PixelAt(sky, x, y)), 0.4f) << x << "," << y;
      EXPECT_GT(sea.b, sea.r) << x << "," << y;
      // Near the horizon the water mirrors the bright sky; below it is dark.
      if (y < kHeight / 3) {
        EXPECT_LT(sea.r + sea.g + sea.b, 1.2f) << x << "," << y;
      }
    }
  }
  for (int y : {kHeight / 2 + 8, kHeight * 3 / 4, kHeight - 5}) {
    for (int x : {10, kWidth / 2, kWidth - 10}) {
      EXPECT_LT(Difference(PixelAt(shot, x, y), PixelAt(sky, x, y)), 0.02f) << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Seas, SeaTest,
                         ::testing::Values(SeaCase{"OpenSeaOfTheWaterPlane", AddOpenSea},
                                           SeaCase{"SeaMaterialOnAMesh", AddSeaMesh}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTest, SimpleAndReflectiveSeaDifferWhileTheSkyStaysTheSame) {
  auto world = NewWorld();
  AddCamera(*world, {0, 12, 0}, {5, 0, 0});
  AddOpenSea(*world);
  AddBox(*world, {0, 20, 80}, {30, 30, 30}, Color::red());
  world->Step(1.0f / 60.0f);
  ASSERT_TRUE(QualitySettings::Of(*world).SetQualityLevel(1));
  Screenshot simple = Draw(*world);
  ASSERT_TRUE(QualitySettings::Of(*world).SetQualityLevel(3));
  Screenshot reflective = Draw(*world);

  Color simple_sea = MeanOver(simple, 0, 0, kWidth, kHeight / 4);
  Color reflective_sea = MeanOver(reflective, 0, 0, kWidth, kHeight / 4);
  EXPECT_GT(Difference(simple_sea, reflective_sea), 0.03f);
  EXPECT_LT(Difference(MeanOver(simple, 0, kHeight - 20, kWidth, kHeight),
                       MeanOver(reflective, 0, kHeight - 20, kWidth, kHeight)),
            0.01f);
  // Only the mirror shows the red box in the water below it.
  auto reddish = [](Color c) { return c.r > c.b + 0.1f; };
  int simple_red = 0, mirrored_red = 0;
  for (int y = 0; y < kHeight / 2 - 4; ++y) {
    for (int x = kWidth / 2 - 20; x < kWidth / 2 + 20; ++x) {
      simple_red += reddish(PixelAt(simple, x, y)) ? 1 : 0;
      mirrored_red += reddish(PixelAt(reflective, x, y)) ? 1 : 0;
    }
  }
  EXPECT_EQ(simple_red, 0);
  EXPECT_GT(mirrored_red, 20);
}

// Levels 1 and 2 draw the 3D view at five eighths of the screen's size and bring it up to the
// whole screen; level 3 draws at the full size. Either way the box stands in the same place and
// the sky reaches every edge of the frame.
TEST_F(RenderTest, TheViewIsDrawnAtItsLevelsShareAndFillsTheScreen) {
  auto world = NewWorld();
  AddCamera(*world, {0, 12, 0}, {5, 0, 0});
  AddOpenSea(*world);
  AddBox(*world, {0, 20, 80}, {30, 30, 30}, Color::red());
  world->Step(1.0f / 60.0f);
  struct Case {
    int level;
    int view_width;
    int view_height;
  };
  const Case cases[] = {{1, 200, 113}, {2, 200, 113}, {3, kWidth, kHeight}};
  Color full_sky;
  for (const Case& c : cases) {
    ASSERT_TRUE(QualitySettings::Of(*world).SetQualityLevel(c.level));
    Screenshot shot = Draw(*world);
    EXPECT_EQ(renderer().viewWidth(), c.view_width) << "level " << c.level;
    EXPECT_EQ(renderer().viewHeight(), c.view_height) << "level " << c.level;
    EXPECT_TRUE(IsRed(PixelAt(shot, kWidth / 2, kHeight / 2 + 20))) << "level " << c.level;
    EXPECT_FALSE(IsRed(PixelAt(shot, kWidth / 4, kHeight / 2 + 20))) << "level " << c.level;
    const Color sky = MeanOver(shot, 0, kHeight - 4, kWidth, kHeight);
    if (c.level == 3) full_sky = sky;
    for (int x : {0, kWidth - 1}) {
      const Color edge = PixelAt(shot, x, kHeight - 1);
      EXPECT_GT(edge.b, 0.3f) << "level " << c.level << " x " << x;
    }
  }
  ASSERT_TRUE(QualitySettings::Of(*world).SetQualityLevel(2));
  EXPECT_LT(Difference(MeanOver(Draw(*world), 0, kHeight - 4, kWidth, kHeight), full_sky), 0.02f);
}

// Level 2 redraws the mirror only every sixth frame: the frames in between still show it.
TEST_F(RenderTest, TheMirrorAtLevelTwoShowsOnEveryFrame) {
  auto world = NewWorld();
  AddCamera(*world, {0, 12, 0}, {5, 0, 0});
  AddOpenSea(*world);
  AddBox(*world, {0, 20, 80}, {30, 30, 30}, Color::red());
  ASSERT_TRUE(QualitySettings::Of(*world).SetQualityLevel(2));
  auto reddish = [](Color c) { return c.r > c.b + 0.1f; };
  for (int frame = 0; frame < 7; ++frame) {
    world->Step(1.0f / 60.0f);
    Screenshot shot = Draw(*world);
    int mirrored_red = 0;
    for (int y = 0; y < kHeight / 2 - 4; ++y) {
      for (int x = kWidth / 2 - 20; x < kWidth / 2 + 20; ++x) {
        mirrored_red += reddish(PixelAt(shot, x, y)) ? 1 : 0;
      }
    }
    EXPECT_GT(mirrored_red, 20) << "frame " << frame;
  }
}

// While the view holds still the mirror is drawn anew every frame at level 3 and every sixth
// frame at level 2; a view that travels further than a ship sails in a frame draws it every frame.
TEST_F(RenderTest, TheMirrorIsDrawnAnewAsOftenAsTheGraphicsLevelAllows) {
  struct CadenceCase {
    const char* what;
    int level;
    float travel;  // of the camera in a frame
    const char* drawn;
  };
  const CadenceCase cases[] = {{"fast", 1, 0.0f, "000000000000"},
                               {"medium", 2, 0.0f, "100000100000"},
                               {"good", 3, 0.0f, "111111111111"},
                               {"medium on the move", 2, 3.0f, "111111111111"}};
  for (const CadenceCase& c : cases) {
    auto world = NewWorld();
    Camera* camera = AddCamera(*world, {0, 12, 0}, {5, 0, 0});
    AddOpenSea(*world);
    AddBox(*world, {0, 20, 80}, {30, 30, 30}, Color::red());
    ASSERT_TRUE(QualitySettings::Of(*world).SetQualityLevel(c.level));
    std::string drawn;
    for (int frame = 0; frame < 12; ++frame) {
      camera->transform().SetPosition({c.travel * static_cast<float>(frame), 12, 0});
      world->Step(1.0f / 60.0f);
      Draw(*world);
      drawn += renderer().sceneCounts().mirrors == 1 ? '1' : '0';
    }
    EXPECT_EQ(drawn, c.drawn) << c.what;
  }
}

// A long red wall from behind the eye far out ahead, beside the camera: only its part in front of
// the eye can show in the mirror, and it does, right down to the water close by.
TEST_F(RenderTest, TheMirrorShowsAThingThatReachesBehindTheEye) {
  auto world = NewWorld();
  AddCamera(*world, {0, 6, 0}, {8, 0, 0});
  AddOpenSea(*world);
  AddBox(*world, {-12, 4, 40}, {4, 8, 120}, Color::red());
  world->Step(1.0f / 60.0f);
  // Close to the eye, at the wall's foot: red in the water only where the sea mirrors it.
  auto red_near = [&](int level) {
    EXPECT_TRUE(QualitySettings::Of(*world).SetQualityLevel(level));
    Screenshot shot = Draw(*world);
    int red = 0;
    for (int y = 0; y < kHeight / 3; ++y) {
      for (int x = kWidth / 5; x < kWidth / 2; ++x) {
        Color c = PixelAt(shot, x, y);
        red += c.r > c.b ? 1 : 0;
      }
    }
    return red;
  };
  EXPECT_GT(red_near(3), red_near(1) + 300);
}

// Only level 3 sparkles in the sun; level 2 keeps the mirror and the sheen without it.
TEST_F(RenderTest, OnlyTheGoodLevelSparklesInTheSun) {
  auto world = NewWorld();
  AddCamera(*world, {0, 10, 0}, {45, 150, 0});
  AddOpenSea(*world);
  world->Step(1.0f / 60.0f);
  auto sparkles_at = [&](int level) {
    EXPECT_TRUE(QualitySettings::Of(*world).SetQualityLevel(level));
    Screenshot shot = Draw(*world);
    // A sparkle is a pixel far brighter than the water two pixels to each side.
    int sparkles = 0;
    for (int y = 2; y + 2 < kHeight; ++y) {
      for (int x = 2; x + 2 < kWidth; ++x) {
        auto brightness = [&](int px, int py) {
          Color c = PixelAt(shot, px, py);
          return c.r + c.g + c.b;
        };
        float around = (brightness(x - 2, y) + brightness(x + 2, y) + brightness(x, y - 2) +
                        brightness(x, y + 2)) /
                       4.0f;
        sparkles += brightness(x, y) > around + 0.3f ? 1 : 0;
      }
    }
    return sparkles;
  };
  const int good = sparkles_at(3);
  const int medium = sparkles_at(2);
  EXPECT_GT(good, 100);
  EXPECT_LT(medium * 10, good);
}

// Looking down at the sun's mirror image on the water, at both graphics levels: the glitter is
// fine sparkle on dark water, never a bright patch that would hide a ball or a splash.
TEST_F(RenderTest, SunGlitterIsFineSparkleWithoutBrightPatches) {
  auto world = NewWorld();
  // The default sun stands high in the south-east; this camera looks at its reflection.
  AddCamera(*world, {0, 10, 0}, {45, 150, 0});
  AddOpenSea(*world);
  world->Step(1.0f / 60.0f);
  auto bright = [](Color c) { return c.r > 0.8f && c.g > 0.8f && c.b > 0.8f; };
  for (int level : {1, 3}) {
    ASSERT_TRUE(QualitySettings::Of(*world).SetQualityLevel(level));
    Screenshot shot = Draw(*world);
    int bright_pixels = 0;
    int patches = 0;
    for (int y = 0; y + 4 <= kHeight; y += 2) {
      for (int x = 0; x + 4 <= kWidth; x += 2) {
        int n = 0;
        for (int dy = 0; dy < 4; ++dy) {
          for (int dx = 0; dx < 4; ++dx) n += bright(PixelAt(shot, x + dx, y + dy)) ? 1 : 0;
        }
        patches += n == 16 ? 1 : 0;
      }
    }
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) bright_pixels += bright(PixelAt(shot, x, y)) ? 1 : 0;
    }
    EXPECT_EQ(patches, 0) << "quality " << level;
    EXPECT_LT(bright_pixels, kWidth * kHeight / 50) << "quality " << level;
    // Most of the view is water darker than the sky.
    Color mean = MeanOver(shot, 0, 0, kWidth, kHeight);
    EXPECT_LT(mean.r + mean.g + mean.b, 1.2f) << "quality " << level;
  }
}

struct PlacementCase {
  const char* name;
  Vec3 position;
  bool orthographic;
};

class PlacementTest : public RenderTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(PlacementTest, ObjectIsDrawnWhereTheCameraSaysItIsOnTheScreen) {
  auto world = NewWorld();
  Camera* camera = AddCamera(*world, {3, 4, -10}, {10, 15, 0});
  camera->SetOrthographic(GetParam().orthographic);
  camera->SetOrthographicSize(12.0f);
  Vec3 point = camera->transform().TransformPoint(GetParam().position);
  AddBox(*world, point, {1.5f, 1.5f, 1.5f}, Color::red());
  world->Step(1.0f / 60.0f);
  Screenshot shot = Draw(*world);

  Vec3 screen = camera->WorldToScreenPoint(point);
  ASSERT_GT(screen.z, 0.0f);
  int sx = static_cast<int>(std::lround(screen.x));
  int sy = static_cast<int>(std::lround(screen.y));
  ASSERT_TRUE(sx > 2 && sx < kWidth - 2 && sy > 2 && sy < kHeight - 2);
  EXPECT_TRUE(IsRed(PixelAt(shot, sx, sy))) << "at " << sx << "," << sy;
  // Mirrored about the screen's centre there is nothing red: the picture is not flipped.
  EXPECT_FALSE(IsRed(PixelAt(shot, kWidth - sx, kHeight - sy)));
  EXPECT_FALSE(IsRed(PixelAt(shot, kWidth - sx, sy)));
  EXPECT_FALSE(IsRed(PixelAt(shot, sx, kHeight - sy)));
}

INSTANTIATE_TEST_SUITE_P(Places, PlacementTest,
                         ::testing::Values(PlacementCase{"UpperLeftNear", {-4, 2, 12}, false},
                                           PlacementCase{"LowerRightFar", {14, -6, 40}, false},
                                           PlacementCase{"OrthographicRight", {10, 3, 20}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTest, StandardSurfacesAreLitByTheSunAndTheAmbientLight) {
  auto world = NewWorld();
  AddCamera(*world, {0, 0, -10}, {0, 0, 0});
  RenderSettings& settings = RenderSettings::Of(*world);
  settings.ambient_light = Color{0.1f, 0.1f, 0.1f, 1.0f};
  // Under a black sky only the ambient light reaches the shade.
  settings.sky_color = Color::black();
  settings.sky_horizon_color = Color::black();
  GameObject* sun = world->CreateObject("Sun");
  sun->transform().SetEulerAngles({0, 0, 0});  // shining along +Z onto the box's near face
  sun->AddComponent<Light>(Light::Type::kDirectional);
  AddBox(*world, {0, 0, 0}, {4, 4, 4}, Color::white(), "Standard");
  world->Step(1.0f / 60.0f);
  Color lit = PixelAt(Draw(*world), kWidth / 2, kHeight / 2);
  sun->GetComponent<Light>()->SetIntensity(0.0f);
  Color ambient_only = PixelAt(Draw(*world), kWidth / 2, kHeight / 2);
  EXPECT_GT(lit.r, 0.9f);
  EXPECT_NEAR(ambient_only.r, 0.1f, 0.03f);
}

TEST_F(RenderTest, FacesTurnedFromTheSunStillSeeTheSkyAndNeverGoBlack) {
  auto world = NewWorld();
  AddCamera(*world, {0, 0, -10}, {0, 0, 0});
  GameObject* sun = world->CreateObject("Sun");
  sun->transform().SetEulerAngles({0, 180, 0});  // shining along -Z onto the box's far face
  sun->AddComponent<Light>(Light::Type::kDirectional);
  AddBox(*world, {0, 0, 0}, {4, 4, 4}, Color{0.5f, 0.5f, 0.5f, 1.0f}, "Standard");
  world->Step(1.0f / 60.0f);
  Color shade = PixelAt(Draw(*world), kWidth / 2, kHeight / 2);
  // Ambient alone would leave a tenth of the grey; the sky lifts it, bluish like the sky.
  EXPECT_GT(shade.r, 0.2f);
  EXPECT_LT(shade.r, 0.5f);
  EXPECT_GT(shade.b, shade.r);
}

TEST_F(RenderTest, ClearAirFadesFarSurfacesTowardTheHorizonNotTowardBlack) {
  auto world = NewWorld();
  AddCamera(*world, {0, 0, 0}, {0, 0, 0});
  const Color horizon = RenderSettings::Of(*world).sky_horizon_color;
  GameObject* box = AddBox(*world, {0, 0, 20}, {4, 4, 1}, Color::black());
  world->Step(1.0f / 60.0f);
  Color near = PixelAt(Draw(*world), kWidth / 2, kHeight / 2);
  box->transform().SetPosition({0, 0, 600});
  box->transform().SetLocalScale({60, 60, 1});
  Color far = PixelAt(Draw(*world), kWidth / 2, kHeight / 2);
  EXPECT_LT(near.r + near.g + near.b, 0.15f);
  // A black hull 600 m off is lighter than it is near, and tinted like the horizon.
  EXPECT_GT(far.b, 0.25f);
  EXPECT_LT(Difference(far, Color{horizon.r * 0.4f, horizon.g * 0.4f, horizon.b * 0.4f, 1}), 0.2f);
}

TEST_F(RenderTest, DistantSurfacesFadeIntoTheFog) {
  auto world = NewWorld();
  AddCamera(*world, {0, 0, 0}, {0, 0, 0});
  RenderSettings& look = RenderSettings::Of(*world);
  look.fog = true;
  look.fog_color = Color{0.0f, 1.0f, 0.0f, 1.0f};
  look.fog_start_distance = 10.0f;
  look.fog_end_distance = 100.0f;
  GameObject* box = AddBox(*world, {0, 0, 20}, {4, 4, 1}, Color::red());
  world->Step(1.0f / 60.0f);
  Color near = PixelAt(Draw(*world), kWidth / 2, kHeight / 2);
  box->transform().SetPosition({0, 0, 90});
  box->transform().SetLocalScale({5, 5, 1});
  Color far = PixelAt(Draw(*world), kWidth / 2, kHeight / 2);
  EXPECT_GT(near.r, 0.8f);
  EXPECT_LT(far.r, 0.25f);
  EXPECT_GT(far.g, 0.75f);
}

TEST_F(RenderTest, ParticlesAndAimRibbonsAreDrawnInTheirColours) {
  auto world = NewWorld();
  Camera* camera = AddCamera(*world, {0, 0, -20}, {0, 0, 0});
  camera->SetClearFlags(Camera::ClearFlags::kSolidColor);
  camera->SetBackgroundColor(Color::black());

  GameObject* smoke_object = world->CreateObject("Smoke");
  auto* smoke = smoke_object->AddComponent<ParticleSystem>(
      ParticleLook{{0.5f, 0.5f, 0.5f, 0.8f}, ParticleLook::Blend::kAlpha});
  smoke->settings().play_on_awake = false;
  smoke->settings().start_speed = RandomRange::Constant(0.0f);
  smoke->settings().start_size = RandomRange::Constant(3.0f);
  smoke->settings().shape.kind = ParticleShape::Kind::kPoint;
  smoke->Emit(1, {-5, 2, 0});

  GameObject* aim = world->CreateObject("Aim");
  auto* line = aim->AddComponent<LineRenderer>();
  line->SetPositions({{-8, -4, 0}, {8, -4, 0}});
  line->SetWidth(1.0f, 1.0f);
  line->SetColors(Color::green(), Color::green());
  world->Step(1.0f / 60.0f);
  Screenshot shot = Draw(*world);

  Vec3 puff = camera->WorldToScreenPoint({-5, 2, 0});
  Color grey = PixelAt(shot, static_cast<int>(puff.x), static_cast<int>(puff.y));
  EXPECT_GT(grey.r, 0.2f);
  EXPECT_NEAR(grey.r, grey.b, 0.05f);
  for (float x : {-6.0f, 0.0f, 6.0f}) {
    Vec3 p = camera->WorldToScreenPoint({x, -4, 0});
    Color c = PixelAt(shot, static_cast<int>(p.x), static_cast<int>(p.y));
    EXPECT_GT(c.g, 0.9f);
    EXPECT_LT(c.r, 0.1f);
  }
  EXPECT_EQ(renderer().sceneCounts().particles, 1);
  EXPECT_EQ(renderer().sceneCounts().lines, 1);
}

// A puff laid over the dark blue background hides it; one added to it as light lets it show.
TEST_F(RenderTest, ParticlesAreLaidOverTheSceneOrAddedToItAsTheirLookSays) {
  struct BlendCase {
    const char* what;
    ParticleLook::Blend blend;
    float blue;
  };
  const BlendCase cases[] = {{"laid over", ParticleLook::Blend::kAlpha, 0.1f},
                             {"added", ParticleLook::Blend::kAdditive, 0.6f}};
  for (const BlendCase& c : cases) {
    auto world = NewWorld();
    Camera* camera = AddCamera(*world, {0, 0, -20}, {0, 0, 0});
    camera->SetClearFlags(Camera::ClearFlags::kSolidColor);
    camera->SetBackgroundColor(Color{0.0f, 0.0f, 0.5f, 1.0f});
    auto* puff = world->CreateObject("Puff")->AddComponent<ParticleSystem>(
        ParticleLook{{1.0f, 0.5f, 0.1f, 1.0f}, c.blend});
    puff->settings().play_on_awake = false;
    puff->settings().start_speed = RandomRange::Constant(0.0f);
    puff->settings().start_size = RandomRange::Constant(3.0f);
    puff->settings().shape.kind = ParticleShape::Kind::kPoint;
    puff->Emit(1, {0, 0, 0});
    world->Step(1.0f / 60.0f);
    Screenshot shot = Draw(*world);
    Vec3 centre = camera->WorldToScreenPoint({0, 0, 0});
    Color pixel = PixelAt(shot, static_cast<int>(centre.x), static_cast<int>(centre.y));
    EXPECT_GT(pixel.r, 0.9f) << c.what;
    EXPECT_NEAR(pixel.g, 0.5f, 0.05f) << c.what;
    EXPECT_NEAR(pixel.b, c.blue, 0.05f) << c.what;
  }
}

TEST_F(RenderTest, ASceneWithoutACameraIsShownFromTheOverview) {
  auto world = NewWorld();
  AddOpenSea(*world);
  world->Step(1.0f / 60.0f);
  Screenshot shot = Draw(*world);
  Color low = MeanOver(shot, 0, 0, kWidth, kHeight / 4);
  Color high = MeanOver(shot, 0, kHeight * 3 / 4, kWidth, kHeight);
  EXPECT_GT(Difference(low, high), 0.3f);
}

}  // namespace
}  // namespace bs::testing
