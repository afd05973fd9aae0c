// Cannonballs in flight: the arc, hits on ships and water, what the shooter earns, fires on the
// ships a broadside hits, and the ends of a flight.

#include <gtest/gtest.h>

#include <cmath>

#include "game/weapons/ball_long_range.h"
#include "game/weapons/ball_short_range.h"
#include "tests/scene/weapons/weapon_scene.h"

namespace bs::weapontest {
namespace {

using GunType = Gun::GunType;

// Builds the message info of a shot sent the given number of seconds ago on the network clock.
// With 0 the flight starts at the muzzle; a larger value makes the receiver start the ball further
// along its arc.
net::MessageInfo SentAt(World& world, double seconds_ago) {
  net::MessageInfo info;
  info.timestamp = world.System<net::NetworkService>().time() - seconds_ago;
  return info;
}

// A broadside ball from shooter toward a point straight ahead at the muzzle's height, flat.
void FireBroadsideAt(WeaponScene& scene, ShipController& shooter, Vec3 from, Vec3 toward,
                     int damage) {
  const Quat facing = Quat::LookRotation(toward - from);
  // At elevation 0 and speed 200, a target 20 units away is reached in 0.1 s with a drop of 5 *
  // 0.1 * 0.1 = 0.05. The ball thus arrives nearly at muzzle height, well within the 0.2 or 0.3 s
  // that the tests wait.
  shooter.GetComponent<GunRPC>()->ShootSR(from, facing, 0.0f, 200.0f, damage,
                                          SentAt(scene.world, 0));
}

TEST(Balls, LongRangeBallReachesItsTargetAfterItsFlightTime) {
  WeaponScene scene;
  ShipController& ship = scene.Spawn(false, {0, 0, 0});
  Gun& deck = WeaponScene::Group(ship, GunType::LongRangeGun);
  deck.ShootLongRange({0, 0, 100}, false);
  ASSERT_EQ(WeaponScene::InFlight(scene.pool->LongRangeBalls), 1);
  GameObject* ball = nullptr;
  // Pooled balls stay in this list whether they fly or not, so the flying one is told by its
  // active state.
  for (const auto& b : scene.pool->LongRangeBalls) {
    if (b->activeSelf()) ball = b.get();
  }
  auto* flight = ball->GetComponent<BallLongRange>();
  // Half a frame short of the flight time the ball is just above the water.
  const float dt = 0.02f;
  // Rounding keeps a quotient such as 99.999 from being cut to 99. A flight of 2 s, for example,
  // gives 100 - 1 = 99 frames, which puts the ball at 100 * 1.98 / 2 = 99 along z.
  const int frames = static_cast<int>(std::lround(flight->FlightTime / dt)) - 1;
  scene.world.StepFrames(frames, dt);
  const Vec3 at = flight->CnnBll->transform().position();
  EXPECT_NEAR(at.z, 100.0f * (frames * dt) / flight->FlightTime, 0.1f);
  EXPECT_GT(at.y, 0.0f);
  scene.world.StepFrames(2, dt);
  EXPECT_FALSE(ball->activeSelf()) << "it splashed down at the target";
  // A finished ball has to hang below the pool object again, not just be switched off.
  EXPECT_EQ(ball->transform().parent(), &scene.pool->Pool->transform());
}

TEST(Balls, LongRangeHitDealsTheGunsDamageAndEarnsTheFullReward) {
  WeaponScene scene;
  scene.AddGoldFigures(1);
  ShipController& shooter = scene.Spawn(false, {0, 0, 0});
  ShipController& target = scene.Spawn(true, {0, 0, 80});
  target.SetCurentHealth(100);
  Gun& deck = WeaponScene::Group(shooter, GunType::LongRangeGun);
  deck.ShootLongRange({0, 0, 80}, false);
  scene.StepSeconds(2.5f);
  EXPECT_EQ(target.CurentHealth(), 100 - deck.Damage());
  // A deck-gun hit pays the whole reward, while a broadside hit pays half of it.
  EXPECT_EQ(WeaponScene::Stats(shooter).Points(), kReward);
  EXPECT_TRUE(scene.pool->GoldsToGet[0]->GetComponent<EarnedGold>()->flying());
  EXPECT_EQ(WeaponScene::Fires(target), 0) << "deck-gun balls set no fires";
}

TEST(Balls, AiShotEarnsPointsButFliesNoGold) {
  WeaponScene scene;
  scene.AddGoldFigures(1);
  ShipController& ai = scene.Spawn(true, {0, 0, 0});
  ShipController& player = scene.Spawn(false, {0, 0, 80});
  player.SetCurentHealth(100);
  // Fixes the damage, so the expected health is 100 - 30 = 70 whatever the AI gun's own value is.
  WeaponScene::Group(ai, GunType::LongRangeGun).SetDamage(30);
  WeaponScene::Group(ai, GunType::LongRangeGun).ShootLongRange({0, 0, 80}, false);
  scene.StepSeconds(2.5f);
  EXPECT_EQ(player.CurentHealth(), 70);
  EXPECT_EQ(WeaponScene::Stats(ai).Points(), kReward);
  // The points are earned all the same; the gold figure stays unused because the shooter is not
  // the player's ship.
  EXPECT_FALSE(scene.pool->GoldsToGet[0]->activeSelf());
}

TEST(Balls, LongRangeBallFliesThroughItsOwnShip) {
  WeaponScene scene;
  ShipController& ship = scene.Spawn(false, {0, 0, 0});
  ship.SetCurentHealth(100);
  // From behind the stern, low across the ship's own hull.
  auto* rpc = ship.GetComponent<GunRPC>();
  // The third argument is the distance over the water, from z -12 to z 60. The line passes over
  // the origin, where the ship lies.
  rpc->ShootLR({0, 3, -12}, {0, 0, 60}, 72, 20, SentAt(scene.world, 0));
  scene.camera_object->transform().SetPosition({0, 10, 60});
  scene.StepSeconds(2.1f);
  EXPECT_EQ(ship.CurentHealth(), 100);
  // A splash near z 60 shows that the ball flew the whole way and was not stopped by the hull. The
  // unchanged health alone would not prove it.
  EXPECT_NEAR(scene.pool->WaterSplashParticles->transform().position().z, 60, 1.0);
}

TEST(Balls, BroadsideBallBurstsOnItsOwnShipWithoutHarm) {
  WeaponScene scene;
  ShipController& ship = scene.Spawn(false, {0, 0, 0});
  ship.SetCurentHealth(100);
  scene.camera_object->transform().SetPosition({20, 5, 0});
  // Taken before the shot, so that the check below sees particles added by this burst.
  const int explosions = scene.pool->ExplosionParticles->particleCount();
  // Starts 10 units to the right of the ship and flies back at it. Unlike a deck-gun ball, a
  // broadside ball ends at its own ship, but without damage, fire or points.
  FireBroadsideAt(scene, ship, {10, 2, 0}, {0, 2, 0}, 15);
  scene.StepSeconds(0.3f);
  EXPECT_EQ(ship.CurentHealth(), 100);
  EXPECT_EQ(WeaponScene::Fires(ship), 0);
  EXPECT_EQ(WeaponScene::Stats(ship).Points(), 0);
  EXPECT_GT(scene.pool->ExplosionParticles->particleCount(), explosions) << "it bursts";
  EXPECT_EQ(WeaponScene::InFlight(scene.pool->ShortRangeBalls), 0);
}

TEST(Balls, SevenBroadsideHitsLeaveTheFiveNewestFires) {
  WeaponScene scene;
  ShipController& shooter = scene.Spawn(false, {-40, 0, 0});
  ShipController& target = scene.Spawn(true, {0, 0, 0});
  target.SetCurentHealth(200);
  std::vector<GameObject*> fires;
  for (int i = 0; i < 7; ++i) {
    // The start moves from z -3 to 3, so the seven balls come in from different directions.
    FireBroadsideAt(scene, shooter, {-20, 2, static_cast<float>(i) - 3}, {0, 2, 0}, 10);
    scene.StepSeconds(0.2f);
    Transform& flames = target.Flames->transform();
    // The newest fire is the last child, so it is noted after each hit, before a later hit can
    // remove older ones.
    fires.push_back(&flames.GetChild(flames.childCount() - 1)->gameObject());
  }
  EXPECT_EQ(target.CurentHealth(), 200 - 7 * 10);
  EXPECT_EQ(WeaponScene::Stats(shooter).Points(), 7 * (kReward / 2));
  ASSERT_EQ(WeaponScene::Fires(target), 5);
  // Fires 0 and 1 are gone and the rest keep their order, so child 0 is the third fire and child 4
  // the seventh.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(&target.Flames->transform().GetChild(i)->gameObject(),
              fires[static_cast<std::size_t>(i + 2)]);
  }
}

TEST(Balls, BroadsideRewardIsHalfRoundedToEven) {
  // Halves go to the even neighbour: 5 gives 2.5 and so 2, 7 gives 3.5 and so 4, 1 gives 0.5 and
  // so 0, and 3 gives 1.5 and so 2. An even reward such as 6 needs no rounding.
  const std::pair<int, int> cases[] = {{5, 2}, {7, 4}, {6, 3}, {1, 0}, {3, 2}};
  for (auto [reward, points] : cases) {
    WeaponScene scene;
    ShipController& shooter = scene.Spawn(false, {-40, 0, 0});
    ShipController& target = scene.Spawn(true, {0, 0, 0});
    target.SetDamageReward(reward);
    FireBroadsideAt(scene, shooter, {-20, 2, 0}, {0, 2, 0}, 10);
    scene.StepSeconds(0.3f);
    EXPECT_EQ(WeaponScene::Stats(shooter).Points(), points) << "reward " << reward;
  }
}

TEST(Balls, SameTeamHitInATeamBattleDealsNothing) {
  WeaponScene scene;
  GameData::Of(scene.world).GAME_TYPE = GameType::TeamBattle;
  ShipController& shooter = scene.Spawn(false, {-40, 0, 0});
  ShipController& mate = scene.Spawn(true, {0, 0, 0});
  shooter.Team = 1;
  mate.Team = 1;
  mate.SetCurentHealth(100);
  FireBroadsideAt(scene, shooter, {-20, 2, 0}, {0, 2, 0}, 10);
  // The deck gun is fired as well, because its balls are of another kind and must spare a mate
  // too.
  WeaponScene::Group(shooter, GunType::LongRangeGun).ShootLongRange({0, 0, 0}, false);
  scene.StepSeconds(2.5f);
  EXPECT_EQ(mate.CurentHealth(), 100);
  EXPECT_EQ(WeaponScene::Stats(shooter).Points(), 0);
  EXPECT_EQ(WeaponScene::Fires(mate), 0) << "the firing peer sets no fire on a mate";

  // The same shot now counts, 100 - 10 = 90. This shows that the earlier balls were well aimed and
  // that the shared team was what spared the ship.
  mate.Team = 0;
  FireBroadsideAt(scene, shooter, {-20, 2, 0}, {0, 2, 0}, 10);
  scene.StepSeconds(0.3f);
  EXPECT_EQ(mate.CurentHealth(), 90);
}

TEST(Balls, HitOnAShipNotControlledHereIsShownButNotScored) {
  WeaponScene scene;
  ShipController& shooter = scene.Spawn(false, {-40, 0, 0});
  ShipController& target = scene.Spawn(true, {0, 0, 0});
  target.SetCurentHealth(100);
  // The ball is taken from the pool and launched by hand instead of through GunRPC, so that its
  // shooter can be left unset. It must be placed and given its fields before StartFlight.
  auto* ball_object = scene.pool->GetShortRangeBall();
  ball_object->transform().SetPositionAndRotation({-20, 2, 0}, Quat::LookRotation(Vec3::right()));
  auto* ball = ball_object->GetComponent<BallShortRange>();
  ball->ShootersNetView = nullptr;  // a shooter this peer does not know
  ball->StartFlight(0, 0, 200, 10);
  scene.StepSeconds(0.3f);
  EXPECT_EQ(target.CurentHealth(), 100);
  EXPECT_EQ(WeaponScene::Stats(shooter).Points(), 0);
  EXPECT_EQ(WeaponScene::Fires(target), 1) << "every peer shows the fire";
}

TEST(Balls, BroadsideReceivedLateStartsAlongItsArc) {
  WeaponScene scene;
  ShipController& ship = scene.Spawn(false, {0, 0, 0});
  // Fired from 50 above the sea, so the ball cannot meet the water within the short time tested.
  ship.GetComponent<GunRPC>()->ShootSR({0, 50, 200}, Quat::Identity(), 30, 40, 10,
                                       SentAt(scene.world, 0.5));
  GameObject* ball = nullptr;
  for (const auto& b : scene.pool->ShortRangeBalls) {
    if (b->activeSelf()) ball = b.get();
  }
  ASSERT_NE(ball, nullptr);
  const float dt = 0.02f;
  scene.world.Step(dt);
  // The half second of delay and one frame make 0.52 s of flight. At 30 degrees and speed 40 that
  // puts the ball about 18.0 forward and 10.4 - 1.35 = 9.05 up, measured from its start.
  const float t = 0.5f + dt;
  const Vec3 local = ball->GetComponent<BallShortRange>()->CnnBll->transform().localPosition();
  const float rad = 30.0f * 3.14159265f / 180.0f;
  EXPECT_NEAR(local.z, 40 * t * std::cos(rad), 0.02);
  EXPECT_NEAR(local.y, 40 * t * std::sin(rad) - 5 * t * t, 0.02);
}

TEST(Balls, FlightsEndAtFortySecondsAndBroadsideBallsThirtySecondsIntoTheirLife) {
  WeaponScene scene;
  ShipController& ship = scene.Spawn(false, {0, 0, 0});
  auto* rpc = ship.GetComponent<GunRPC>();
  // Straight up from high above the sea: nothing is ever hit.
  rpc->ShootLR({0, 10000, 0}, {0, 10000, 0.001f}, 0.001f, 10, SentAt(scene.world, 0));
  // At speed 100 the ball is 100 * 40 - 5 * 40 * 40 = -4000 from its start after 40 s, still 6000
  // above the sea, so time alone can end its flight.
  rpc->ShootSR({0, 10000, 0}, Quat::Identity(), 90, 100, 10, SentAt(scene.world, 0));
  ASSERT_EQ(WeaponScene::InFlight(scene.pool->ShortRangeBalls), 1);
  scene.StepSeconds(29.9f);
  EXPECT_EQ(WeaponScene::InFlight(scene.pool->ShortRangeBalls), 1);
  // This makes 30.1 s, past the life timer of the broadside ball. The deck-gun ball has no such
  // limit and lasts until the next step takes the total past 40 s.
  scene.StepSeconds(0.2f);
  EXPECT_EQ(WeaponScene::InFlight(scene.pool->ShortRangeBalls), 0) << "its once-a-life timer";
  EXPECT_EQ(WeaponScene::InFlight(scene.pool->LongRangeBalls), 1);
  scene.StepSeconds(10.0f);
  EXPECT_EQ(WeaponScene::InFlight(scene.pool->LongRangeBalls), 0);

  // The same broadside ball again: no second life timer, so it flies its full 40 s.
  rpc->ShootSR({0, 10000, 0}, Quat::Identity(), 90, 100, 10, SentAt(scene.world, 0));
  scene.StepSeconds(35.0f);
  EXPECT_EQ(WeaponScene::InFlight(scene.pool->ShortRangeBalls), 1);
  scene.StepSeconds(5.1f);
  EXPECT_EQ(WeaponScene::InFlight(scene.pool->ShortRangeBalls), 0);
  // Received 40 s late: over at once.
  rpc->ShootSR({0, 10000, 0}, Quat::Identity(), 90, 100, 10, SentAt(scene.world, 40));
  // No step lies between the shot and this check, so a flight that is already over must end inside
  // the call itself.
  EXPECT_EQ(WeaponScene::InFlight(scene.pool->ShortRangeBalls), 0);
}

TEST(Balls, ShotsWithoutAnArcAreDroppedNotFlown) {
  WeaponScene scene;
  ShipController& ship = scene.Spawn(false, {0, 0, 0});
  auto* rpc = ship.GetComponent<GunRPC>();
  // A distance that is not a number gives no usable arc. The ball must not stay in flight, since
  // its position would then not be a number either; the broadside shot below does the same with
  // its elevation.
  rpc->ShootLR({0, 5, 0}, {0, 5, 10}, std::nanf(""), 10, SentAt(scene.world, 0));
  rpc->ShootSR({0, 5, 0}, Quat::Identity(), std::nanf(""), 100, 10, SentAt(scene.world, 0));
  scene.StepSeconds(0.1f);
  EXPECT_EQ(WeaponScene::InFlight(scene.pool->LongRangeBalls), 0);
  EXPECT_EQ(WeaponScene::InFlight(scene.pool->ShortRangeBalls), 0);
}

}  // namespace
}  // namespace bs::weapontest
