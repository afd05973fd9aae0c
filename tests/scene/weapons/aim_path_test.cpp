// Aim paths: the broadside ribbons along the arc at the group's elevation with their hit
// markers, and the deck-gun ribbons solved toward the water under the crosshair.

#include <gtest/gtest.h>

#include <cmath>

#include "game/weapons/ball_long_range_path.h"
#include "tests/scene/weapons/weapon_scene.h"

namespace bs::weapontest {
namespace {

constexpr int kPoints = kPathPoints;
constexpr float kStep = kPathStep;

// The points are set to local space, so GetPosition gives offsets from the ribbon itself and not
// places in the world. The world owns the ribbon; the caller just borrows the pointer.
LineRenderer* AddRibbon(World& world, GameObject& parent, Vec3 local_position) {
  GameObject* ribbon = world.CreateObject("Path", &parent);
  ribbon->transform().SetLocalPosition(local_position);
  auto* line = ribbon->AddComponent<LineRenderer>();
  line->SetUseWorldSpace(false);
  line->SetPositionCount(kPoints);
  return line;
}

// Plain pointers into one scene's objects, valid no longer than that scene.
struct BroadsidePath {
  ShipController* ship = nullptr;
  BallShortRangePath* path = nullptr;
  GameObject* pivot = nullptr;
  std::vector<LineRenderer*> lines;
};

BroadsidePath MakeBroadsidePath(WeaponScene& scene) {
  BroadsidePath out;
  ShipController& ship = scene.Spawn(false, {0, 0, 0});
  out.ship = &ship;
  Gun& left = WeaponScene::Group(ship, Gun::GunType::LeftGuns);
  out.path = left.GetComponent<BallShortRangePath>();
  out.pivot = out.path->SR_Gun.get();
  // Keeps the order of ShootPaths, so lines[i] is the ribbon with the same index there.
  for (const auto& ribbon : out.path->ShootPaths) {
    out.lines.push_back(ribbon->GetComponent<LineRenderer>());
  }
  return out;
}

TEST(AimPaths, BroadsidePathTakesTheGroupsMuzzleSpeedAndOneMarkerPerRibbon) {
  WeaponScene scene;
  BroadsidePath p = MakeBroadsidePath(scene);
  EXPECT_NEAR(p.path->speed, Gun::ShortRangeSpeed(20, 50), 1e-4);
  ASSERT_EQ(p.path->hitIndicators.size(), 3u) << "one per barrel";
  EXPECT_FALSE(p.path->hitIndicators[0]->activeSelf());
}

TEST(AimPaths, LevelPivotGivesThreeSixtyDrawnAsLevel) {
  WeaponScene scene;
  BroadsidePath p = MakeBroadsidePath(scene);
  p.path->StartDrawPath(0);
  scene.world.StepFrames(2);
  // The angle is 360 minus the pivot's X rotation, so a level pivot gives 360 and not 0. Sine and
  // cosine are the same for both, which is why the ribbon is still drawn level.
  EXPECT_FLOAT_EQ(p.path->angle, 360.0f);
  const float s = 10 * kStep;
  const Vec3 point = p.lines[0]->GetPosition(10);
  EXPECT_NEAR(point.z, p.path->speed * s, 1e-3);
  // The ribbon falls by 5 * s * s, half of a gravity of 10, with no upward part at this angle.
  EXPECT_NEAR(point.y, -5 * s * s, 1e-3);
}

TEST(AimPaths, RaisedPivotBendsTheRibbonsAndMarksWhereTheyMeetTheSea) {
  WeaponScene scene;
  BroadsidePath p = MakeBroadsidePath(scene);
  // An X rotation of 350 is ten degrees of upward tilt: 360 - 350 = 10.
  p.pivot->transform().SetLocalEulerAngles({350, 0, 0});
  p.path->StartDrawPath(0);
  scene.world.StepFrames(3);
  EXPECT_NEAR(p.path->angle, 10.0f, 1e-3);
  const float rad = 10.0f * 3.14159265f / 180.0f;
  const float s = 5 * kStep;
  const Vec3 point = p.lines[1]->GetPosition(5);
  EXPECT_NEAR(point.y, p.path->speed * s * std::sin(rad) - 5 * s * s, 1e-3);
  EXPECT_NEAR(point.z, p.path->speed * s * std::cos(rad), 1e-3);
  // The markers sit on the sea (the ribbons' arcs come down within their length).
  for (const auto& marker : p.path->hitIndicators) {
    EXPECT_TRUE(marker->activeSelf());
    EXPECT_NEAR(marker->transform().position().y, 0.0f, 1e-3);
  }
  // Both checks below follow without a frame in between, so stopping must hide ribbons and markers
  // at once.
  p.path->StopDrawPath();
  EXPECT_FALSE(p.lines[0]->gameObject().activeSelf());
  EXPECT_FALSE(p.path->hitIndicators[1]->activeSelf());
}

TEST(AimPaths, RestartedPathKeepsTheOldArcUntilItsDelayHasPassed) {
  WeaponScene scene;
  BroadsidePath p = MakeBroadsidePath(scene);
  p.path->StartDrawPath(0);
  scene.world.StepFrames(2);
  const Vec3 old_point = p.lines[0]->GetPosition(10);
  p.path->StopDrawPath();
  p.pivot->transform().SetLocalEulerAngles({340, 0, 0});
  p.path->StartDrawPath(0.5f);
  EXPECT_TRUE(p.lines[0]->gameObject().activeSelf()) << "shown at once";
  // With 0.4 s of the 0.5 s delay gone the ribbon must still show the level arc, although the
  // pivot is already raised. The next 0.2 s pass the delay, and 360 - 340 = 20 degrees of
  // elevation lift the same point.
  scene.StepSeconds(0.4f);
  EXPECT_EQ(p.lines[0]->GetPosition(10), old_point);
  scene.StepSeconds(0.2f);
  EXPECT_GT(p.lines[0]->GetPosition(10).y, old_point.y);
}

TEST(AimPaths, DeckGunPathSolvesTowardTheWaterAndKeepsItsArcAboveTheHorizon) {
  WeaponScene scene;
  GameObject* holder = scene.world.CreateObject("DeckPath");
  LineRenderer* line = AddRibbon(scene.world, *holder, {0, 0, 0});
  line->transform().SetPosition({0, 0, -100});
  GameObject* sea_layer_sea = scene.world.Find("Sea");
  // Must be the layer in the path's WaterLayer mask below, or the crosshair would find no water.
  sea_layer_sea->SetLayer(4);
  Transform& camera = scene.camera_object->transform();
  // From 100 up and 100 back, looking at the origin, the crosshair meets the sea at the origin.
  // The ribbon starts at z -100, so its target lies 100 ahead.
  camera.SetPosition({0, 100, -100});
  camera.LookAt({0, 0, 0});
  {
    // The fields are filled inside this scope and the world is stepped after it ends, so the
    // path's first frame already finds them set.
    World::BuildScope build(scene.world);
    auto* path = holder->AddComponent<BallLongRangePath>();
    path->WaterLayer = LayerBit(4);
    path->FlightTime = 2;
    path->TimerPlus = kStep;
    path->SpList.push_back({&line->gameObject(), line});
  }
  scene.world.StepFrames(2);
  auto* path = holder->GetComponent<BallLongRangePath>();
  // 100 ahead at the ribbon's own height, reached in 2 s.
  EXPECT_NEAR(path->SpList[0].Angle, 11.3099f, 1e-2);
  // Covering 100 in 2 s takes 50 forward, and coming back to the same height under a gravity of 10
  // takes 10 upward. The speed is the root of 50 * 50 + 10 * 10, about 50.99, and the angle is
  // atan(10 / 50), about 11.31 degrees or 0.1974 radians.
  EXPECT_NEAR(path->SpList[0].Speed, 50.99f, 0.02f);
  EXPECT_NEAR(line->GetPosition(kPoints - 1).z, 50.99f * (kPoints - 1) * kStep * std::cos(0.1974f),
              0.1f);

  camera.LookAt({0, 200, 100});  // above the horizon
  // The view now points upward and meets no water, so the last solved angle must stay instead of
  // being replaced by a meaningless one.
  scene.world.StepFrames(2);
  EXPECT_NEAR(path->SpList[0].Angle, 11.3099f, 1e-2);
}

}  // namespace
}  // namespace bs::weapontest
