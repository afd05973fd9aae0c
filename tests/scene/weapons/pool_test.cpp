// The ball pools and the shared effects: growth past the first fifty, the harpoon choice,
// culling by view distance, the splash-sound pause and the smoke of every second fire burst.

#include <gtest/gtest.h>

#include <utility>

#include "engine/audio/audio_source.h"
#include "engine/graphics/mesh_filter.h"
#include "game/weapons/ball_long_range.h"
#include "tests/scene/weapons/weapon_scene.h"

namespace bs::weapontest {
namespace {

// Checks how the shared pools and effects hand out objects and decide what is shown. A ball getter
// takes the first idle ball and adds a new one once all are in flight; autoDestruckt gives a ball
// back. A play method moves one shared emitter to the point and emits a burst if the camera is
// near enough, so the tests read particle counts, and they count splash sounds by the name of
// their root objects. The harpoon choice belongs to the whole scene and picks the pool for
// long-range shots.
int Named(World& world, std::string_view name) {
  int n = 0;
  for (GameObject* root : world.RootObjects()) n += root->name() == name ? 1 : 0;
  return n;
}

TEST(Pools, FiftyBallsOfEachKindWaitIdleUnderThePool) {
  WeaponScene scene;
  ParticleEfects& pool = *scene.pool;
  EXPECT_EQ(ParticleEfects::Instance(scene.world), &pool);
  for (auto* list : {&pool.LongRangeBalls, &pool.ShortRangeBalls, &pool.HarpoonBalls}) {
    ASSERT_EQ(list->size(), 50u);
    EXPECT_EQ(WeaponScene::InFlight(*list), 0);
    // Idle balls hang under Pool and leave it when taken, so the parent tells the two states
    // apart.
    EXPECT_EQ((*list)[0]->transform().parent(), &pool.Pool->transform());
  }
}

// Gives null when the visible child or its filter is missing, so that a broken prefab fails an
// assertion instead of crashing the test.
const Mesh* VisibleMesh(const GameObject& ball) {
  const Transform* visible = ball.transform().Find("CnnBll");
  if (visible == nullptr) return nullptr;
  const auto* filter = visible->gameObject().GetComponent<MeshFilter>();
  return filter != nullptr ? filter->sharedMesh().get() : nullptr;
}

TEST(Pools, EveryBallOfAKindShowsTheOneMeshOfItsShot) {
  WeaponScene scene;
  ParticleEfects& pool = *scene.pool;
  const std::pair<std::vector<Ref<GameObject>>*, std::string_view> kinds[] = {
      {&pool.LongRangeBalls, "Cannonball"},
      {&pool.ShortRangeBalls, "Cannonball"},
      {&pool.HarpoonBalls, "Harpoon"},
  };
  for (const auto& [list, mesh_name] : kinds) {
    const Mesh* first = VisibleMesh(*list->front());
    ASSERT_NE(first, nullptr) << mesh_name;
    EXPECT_EQ(first->name(), mesh_name);
    // Comparing pointers, not names, shows that the mesh is shared and not built again for another
    // ball.
    EXPECT_EQ(VisibleMesh(*list->back()), first) << mesh_name;
  }
  // Both meshes are called Cannonball, so the names could not tell them apart.
  EXPECT_NE(VisibleMesh(*pool.LongRangeBalls.front()), VisibleMesh(*pool.ShortRangeBalls.front()))
      << "the deck gun's ball is the bigger one";
  GameObject* marker = scene.world.prefabs().Instantiate(ball_prefabs::kHitIndicator);
  ASSERT_NE(marker->GetComponent<MeshFilter>(), nullptr);
  EXPECT_EQ(marker->GetComponent<MeshFilter>()->sharedMesh()->name(), "HitMarker");
}

TEST(Pools, TheFiftyFirstBallInFlightIsANewOneThatStays) {
  WeaponScene scene;
  ParticleEfects& pool = *scene.pool;
  std::vector<GameObject*> balls;
  for (int i = 0; i < 51; ++i) balls.push_back(pool.GetLongRangeBall());
  EXPECT_EQ(pool.LongRangeBalls.size(), 51u);
  EXPECT_EQ(WeaponScene::InFlight(pool.LongRangeBalls), 51);
  // A new ball is appended, so the 51st one taken sits at index 50.
  EXPECT_EQ(balls[50], pool.LongRangeBalls[50].get());
  EXPECT_EQ(balls[50]->transform().parent(), nullptr) << "in flight at the top level";
  for (GameObject* ball : balls) ball->GetComponent<BallLongRange>()->autoDestruckt();
  EXPECT_EQ(pool.LongRangeBalls.size(), 51u);
  EXPECT_EQ(WeaponScene::InFlight(pool.LongRangeBalls), 0);
  EXPECT_EQ(pool.GetLongRangeBall(), balls[0]) << "idle balls are handed out first, in order";
  // Growing the long-range list leaves the broadside list at its 50.
  EXPECT_EQ(pool.ShortRangeBalls.size(), 50u);
}

TEST(Pools, HarpoonChoiceDecidesEveryLongRangeShotSeenHere) {
  WeaponScene scene;
  ParticleEfects& pool = *scene.pool;
  ChooseAttack* choice = ChooseAttack::instance(scene.world);
  ASSERT_NE(choice, nullptr);
  ShipController& player = scene.Spawn(false, {0, 0, 0});
  ShipController& ai = scene.Spawn(true, {0, 0, 300});
  // The choice holds for the AI ship's shot as well as the player's: it depends on the scene's
  // setting, not on who fired.
  choice->SetHarpoon();
  WeaponScene::Group(player, Gun::GunType::LongRangeGun).ShootLongRange({0, 0, 100}, false);
  WeaponScene::Group(ai, Gun::GunType::LongRangeGun).ShootLongRange({0, 0, 200}, false);
  EXPECT_EQ(WeaponScene::InFlight(pool.HarpoonBalls), 2);
  EXPECT_EQ(WeaponScene::InFlight(pool.LongRangeBalls), 0);
  choice->RemoveHarpoon();
  // The AI ship can fire again in the same frame because its deck gun has a second, loaded barrel.
  WeaponScene::Group(ai, Gun::GunType::LongRangeGun).ShootLongRange({0, 0, 200}, false);
  EXPECT_EQ(WeaponScene::InFlight(pool.LongRangeBalls), 1);

  // A second choice object leaves the first in its place.
  scene.world.CreateObject("Another")->AddComponent<ChooseAttack>();
  EXPECT_EQ(ChooseAttack::instance(scene.world), choice);
}

// Member pointers name the method, emitter and view distance of one effect, so that one loop can
// test them all; burst is the particle count of a single play.
struct CullCase {
  const char* what;
  void (ParticleEfects::*play)(Vec3);
  Ref<ParticleSystem> ParticleEfects::*emitter;
  float ParticleEfects::*view_distance;
  int burst;
};

TEST(Pools, EffectsShowOnlyStrictlyCloserThanTheirViewDistance) {
  const CullCase cases[] = {
      {"explosion", &ParticleEfects::PlayExplosionAtPoint, &ParticleEfects::ExplosionParticles,
       &ParticleEfects::ExplosionViewDistance, 20},
      {"splash", &ParticleEfects::PlayWaterSplashAtPoint, &ParticleEfects::WaterSplashParticles,
       &ParticleEfects::WaterSplashViewDistance, 15},
      {"bow wave", &ParticleEfects::PlayShipWaveAtPoint, &ParticleEfects::ShipWaves,
       &ParticleEfects::ShipsFireViewDistance, 1},
      {"ship fire", &ParticleEfects::PlayShipsFireAtPoint, &ParticleEfects::ShipsFire,
       &ParticleEfects::ShipsFireViewDistance, 1},
      {"long-range smoke", &ParticleEfects::PlayBallLongRangeSmokeAtPoint,
       &ParticleEfects::BallLongRangeSmoke, &ParticleEfects::BallLongRangeSmokeViewDistance, 1},
      {"broadside smoke", &ParticleEfects::PlayBallSmallRangeSmokeAtPoint,
       &ParticleEfects::BallSmallRangeSmoke, &ParticleEfects::BallLongRangeSmokeViewDistance, 1},
      {"ship explosion", &ParticleEfects::PlayShipExplosionAtPoint, &ParticleEfects::ShipExplosion,
       &ParticleEfects::BallLongRangeSmokeViewDistance, 30},
      {"wreck trail", &ParticleEfects::PlayShipExplosionTrailAtPoint,
       &ParticleEfects::ShipExplosionSmokeTrail, &ParticleEfects::BallLongRangeSmokeViewDistance,
       1},
  };
  for (const CullCase& c : cases) {
    // A new scene for each effect keeps earlier bursts out of the count.
    WeaponScene scene;
    ParticleEfects& pool = *scene.pool;
    ParticleSystem& emitter = *(pool.*c.emitter);
    // The camera stands at the origin, so a point's length is also its distance from the camera.
    const float distance = pool.*c.view_distance;
    (pool.*c.play)({distance, 0, 0});
    EXPECT_EQ(emitter.particleCount(), 0) << c.what << " exactly at its view distance";
    (pool.*c.play)({0, 0, -distance});
    EXPECT_EQ(emitter.particleCount(), 0) << c.what;
    (pool.*c.play)({distance - 0.01f, 0, 0});
    EXPECT_EQ(emitter.particleCount(), c.burst) << c.what << " just inside";
    EXPECT_EQ(emitter.transform().position().x, distance - 0.01f);
  }
}

TEST(Pools, SplashesWithinAPauseShowParticlesButOnlyTheFirstPlaysASound) {
  WeaponScene scene;
  ParticleEfects& pool = *scene.pool;
  pool.PlayWaterSplashAtPoint({0, 0, 10});
  scene.world.Step(0.02f);
  pool.PlayWaterSplashAtPoint({0, 0, 20});
  // Both splashes show, 2 * 15 particles and 2 * 2 wave particles, though the second came 0.02
  // seconds after the first, inside the sound pause.
  EXPECT_EQ(pool.WaterSplashParticles->particleCount(), 30);
  EXPECT_EQ(pool.WaterSplashWaveParticles->particleCount(), 4);
  EXPECT_EQ(Named(scene.world, "WaterSplashSound"), 1);
  // This makes 0.06 seconds since the first sound. Its object still exists, so the next one brings
  // the count to 2.
  scene.world.Step(0.04f);
  pool.PlayWaterSplashAtPoint({0, 0, 30});
  EXPECT_EQ(Named(scene.world, "WaterSplashSound"), 2) << "the pause has passed";
  // Out of view: neither sound nor particles, and the sound stays ready.
  scene.world.Step(0.06f);
  pool.PlayWaterSplashAtPoint({0, 0, 5000});
  EXPECT_TRUE(pool.isWaterSplashSoundReady);
}

TEST(Pools, EverySecondVisibleFireBurstSmokes) {
  WeaponScene scene;
  ParticleEfects& pool = *scene.pool;
  const Vec3 at{0, 0, 20};
  pool.PlayShipsFireAtPoint(at);
  EXPECT_EQ(pool.ShipsFireSmoke->particleCount(), 0);
  pool.PlayShipsFireAtPoint({0, 0, 9000});  // not seen: the turn does not change
  pool.PlayShipsFireAtPoint(at);
  // The far burst between the two near ones does not count, so the smoke comes with the second
  // visible one.
  EXPECT_EQ(pool.ShipsFireSmoke->particleCount(), 1);
  EXPECT_FLOAT_EQ(pool.ShipsFireSmoke->transform().position().y, 0.8f);
  pool.PlayShipsFireAtPoint(at);
  EXPECT_EQ(pool.ShipsFireSmoke->particleCount(), 1);
  // Three of the four bursts asked for were in view, one particle each.
  EXPECT_EQ(pool.ShipsFire->particleCount(), 3);
}

TEST(Pools, GoldFiguresAreHandedOutUntilAllFly) {
  WeaponScene scene;
  scene.AddGoldFigures(2);
  EXPECT_NE(scene.pool->GetGoldToGet(), nullptr);
  EXPECT_NE(scene.pool->GetGoldToGet(), nullptr);
  // Two figures were added and the third request gets null: unlike the ball lists, this one does
  // not grow.
  EXPECT_EQ(scene.pool->GetGoldToGet(), nullptr);
}

}  // namespace
}  // namespace bs::weapontest
