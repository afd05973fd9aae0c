// The deck gun's arc in the Sandbox battle: it runs on the local player's ship alone, ends on the
// water under the crosshair after the deck-gun ball's flight time, shows while the deck gun is
// chosen and comes back working after the ship sinks and respawns.

#include <gtest/gtest.h>

#include <vector>

#include "content/balls/ball_prefabs.h"
#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/line_renderer.h"
#include "game/control/hud_controller.h"
#include "game/control/my_camera.h"
#include "game/core/game_data.h"
#include "game/ships/ship_controller.h"
#include "game/weapons/ball_long_range_path.h"
#include "game/weapons/gun.h"
#include "scenes/scene_catalog.h"

namespace bs {
namespace {

class DeckGunPathBattle : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGame(world);
    ASSERT_TRUE(world.scenes().LoadScene("Sandbox"));
    world.StepSeconds(1.0f);
    mine = GameData::Of(world).MY_SHIP;
    ASSERT_NE(mine, nullptr);
    hud = mine->GetComponent<HUDController>();
    ASSERT_NE(hud, nullptr);
    Hold();
  }

  // The player's ship lies still, so that the arc is judged against a fixed sea point.
  void Hold() { mine->GetComponent<ShipController>()->SetSpeed(0.0f); }

  BallLongRangePath* Path(GameObject& ship) const {
    return ship.GetComponentInChildren<BallLongRangePath>(true);
  }

  // A point on the sea ahead of the player's ship, right of the bow by across.
  Vec3 SeaAhead(float ahead, float across) const {
    const Transform& own = mine->transform();
    Vec3 point = own.position() + own.rotation() * Vec3{across, 0.0f, ahead};
    point.y = 0.0f;
    return point;
  }

  // Moves the crosshair onto the line from the camera to the point, then lets a frame pass.
  void AimAt(Vec3 point) {
    Camera* camera = Camera::Main(world);
    ASSERT_NE(camera, nullptr);
    Transform* mark = camera->transform().Find(BallLongRangePath::kCrosshair);
    ASSERT_NE(mark, nullptr);
    const Vec3 eye = camera->transform().position();
    mark->SetPosition(eye + (point - eye).normalized() * 20.0f);
    world.Step(World::kDefaultFrameTime);
  }

  // Where each ribbon's last point lies in the world.
  static std::vector<Vec3> RibbonEnds(const BallLongRangePath& path) {
    std::vector<Vec3> ends;
    for (const BallLongRangePath::ShootPath& ribbon : path.SpList) {
      const LineRenderer* line = ribbon.Line.get();
      if (line == nullptr || line->positionCount() == 0) continue;
      ends.push_back(ribbon.ShootPathTra->transform().TransformPoint(
          line->GetPosition(line->positionCount() - 1)));
    }
    return ends;
  }

  void ExpectArcEndsAt(Vec3 point) {
    BallLongRangePath* path = Path(*mine);
    ASSERT_NE(path, nullptr);
    const std::vector<Vec3> ends = RibbonEnds(*path);
    ASSERT_EQ(ends.size(), path->SpList.size());
    ASSERT_FALSE(ends.empty());
    for (const Vec3& end : ends) {
      EXPECT_LT(Vec3::Distance(end, point), 0.25f)
          << "ends at (" << end.x << ", " << end.y << ", " << end.z << ")";
    }
  }

  World world;
  GameObject* mine = nullptr;
  HUDController* hud = nullptr;
};

TEST_F(DeckGunPathBattle, ArcEndsOnTheWaterUnderTheCrosshairAfterTheBallsFlightTime) {
  BallLongRangePath* path = Path(*mine);
  ASSERT_NE(path, nullptr);
  EXPECT_TRUE(path->isActiveAndEnabled());
  EXPECT_FLOAT_EQ(path->FlightTime, ball_prefabs::kLongRangeFlightTime);
  const LineRenderer* line = path->SpList.at(0).Line.get();
  ASSERT_NE(line, nullptr);
  // The last point stands for the moment the ball lands.
  EXPECT_NEAR(path->TimerPlus * static_cast<float>(line->positionCount() - 1), path->FlightTime,
              1e-4f);

  // Near and far, and beyond the gun's range: the arc goes wherever the crosshair points.
  for (const Vec3 point :
       {SeaAhead(60.0f, -10.0f), SeaAhead(140.0f, 25.0f), SeaAhead(320.0f, 40.0f)}) {
    AimAt(point);
    ExpectArcEndsAt(point);
  }
}

TEST_F(DeckGunPathBattle, OnlyThePlayersOwnShipRunsADeckGunArc) {
  world.StepSeconds(2.0f);
  int ai_ships = 0;
  for (GameObject* ship : GameData::Of(world).ALL_SHIPS) {
    if (ship == mine) continue;
    ++ai_ships;
    BallLongRangePath* path = Path(*ship);
    ASSERT_NE(path, nullptr) << ship->name();
    EXPECT_FALSE(path->gameObject().activeInHierarchy()) << ship->name();
    EXPECT_EQ(path->runningRoutines(), 0u) << ship->name();
  }
  EXPECT_EQ(ai_ships, 4);

  // Another captain's ship entering the battle here carries no camera input of ours.
  GameObject* other = world.prefabs().Instantiate("Etruscan", {60, 0, 60}, Quat::Identity());
  ASSERT_NE(other, nullptr);
  world.Step(World::kDefaultFrameTime);
  other->GetComponent<ShipController>()->ActivateShip();
  world.StepSeconds(0.5f);
  EXPECT_FALSE(Path(*other)->gameObject().activeInHierarchy());
  EXPECT_EQ(Path(*other)->runningRoutines(), 0u);
  EXPECT_TRUE(Path(*mine)->isActiveAndEnabled());
}

TEST_F(DeckGunPathBattle, ArcShowsWithTheDeckGunAndHidesWithEitherBroadside) {
  BallLongRangePath* path = Path(*mine);
  ASSERT_NE(path, nullptr);
  for (auto choose : {&HUDController::ShortRangeLeftBtn, &HUDController::ShortRangeRightBtn}) {
    (hud->*choose)();
    world.StepSeconds(0.6f);
    EXPECT_FALSE(path->gameObject().activeInHierarchy());
    EXPECT_EQ(path->runningRoutines(), 0u);

    hud->LongRangBtn();
    world.StepSeconds(0.6f);
    EXPECT_TRUE(path->gameObject().activeInHierarchy());
    // Chosen again, it follows the crosshair again.
    const Vec3 point = SeaAhead(110.0f, choose == &HUDController::ShortRangeLeftBtn ? -30 : 30);
    AimAt(point);
    ExpectArcEndsAt(point);
  }
}

TEST_F(DeckGunPathBattle, ArcFollowsTheCrosshairAgainAfterTheShipSinksAndComesBack) {
  auto* ship = mine->GetComponent<ShipController>();
  hud->ShortRangeRightBtn();
  ship->ApplyDamage(ship->CurentHealth(), 0);
  world.Step(World::kDefaultFrameTime);
  ASSERT_FALSE(mine->activeInHierarchy());
  EXPECT_EQ(Path(*mine)->runningRoutines(), 0u);

  // The Sandbox brings the player's ship back after 10 s, on the deck gun.
  world.StepSeconds(10.5f);
  ASSERT_TRUE(mine->activeInHierarchy());
  Hold();
  world.StepSeconds(0.6f);
  EXPECT_EQ(MyCamera::ActiveGun(world).get(), hud->DeckGun.get());
  const Vec3 point = SeaAhead(90.0f, 15.0f);
  AimAt(point);
  ExpectArcEndsAt(point);
}

}  // namespace
}  // namespace bs
