/*
 * Tests how an AI captain fires its deck gun: the range limits, the aim point and the timing of
 * volleys. Duel places a captained shooter and a plain target ahead of it, and the scene's counter
 * tells how many balls were launched. The range and aim tests call aiShootLongRange directly,
 * while the volley tests let the captain's own routines run on world time.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "tests/scene/ai/ai_scene.h"

namespace bs::aitest {
namespace {

struct Duel {
  // The members are initialised in the order of their declaration, so the shooter is in the world
  // before the target.
  explicit Duel(AiScene& scene, float gap = 100.0f)
      : shooter(scene.Spawn({300, 0, 0}, 0, true)), target(scene.Spawn({300, 0, gap})) {}
  AI& ai() { return AiScene::Captain(shooter); }
  Gun& gun() { return *ai().LongRangeGun; }
  // Measured to the target's marker, not to the ship's own origin, because the marker is what the
  // shot is given.
  float Distance() {
    return Vec3::Distance(shooter.transform().position(),
                          AiScene::Marker(target).transform().position());
  }
  ShipController& shooter;
  ShipController& target;
};

struct RangeCase {
  const char* what;
  // A negative value moves the limit past the target: -1 here gives MinRange = distance + 1, which
  // makes the target too near.
  float min_below;  // MinRange = distance - this
  float max_above;  // MaxRange = distance + this
  int shots;
};

void PrintTo(const RangeCase& c, std::ostream* os) {
  *os << c.what;
}

class ShotRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(ShotRange, FiresOnlyStrictlyBetweenMinRangeAndMaxRange) {
  AiScene scene;
  Duel duel(scene);
  const float d = duel.Distance();
  duel.gun().MinRange = d - GetParam().min_below;
  duel.gun().SetMaxRange(d + GetParam().max_above);
  duel.ai().aiShootLongRange(AiScene::Marker(duel.target));
  // The counter notices new balls in LateUpdate, so a shot shows up only after a frame.
  scene.world.Step(kFrame);
  EXPECT_EQ(scene.counter->shots, GetParam().shots) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Bounds, ShotRange,
                         ::testing::Values(RangeCase{"within", 1.0f, 1.0f, 1},
                                           RangeCase{"exactly at MinRange", 0.0f, 1.0f, 0},
                                           RangeCase{"exactly at MaxRange", 1.0f, 0.0f, 0},
                                           RangeCase{"too near", -1.0f, 5.0f, 0},
                                           RangeCase{"too far", 5.0f, -1.0f, 0}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST(AimedShot, WithoutErrorAShipAtRestIsAimedFiveMetresAheadOfItsMarkersParent) {
  AiScene scene;
  Duel duel(scene);
  duel.ai().accuracy = 0.0f;
  duel.target.SetSpeed(0.0f);
  GameObject& marker = AiScene::Marker(duel.target);
  duel.ai().aiShootLongRange(marker);
  // The aim is stored by moving the marker itself within its ship. At speed 0 the lead adds
  // nothing and the fixed 5 metres remain.
  EXPECT_EQ(marker.transform().localPosition(), (Vec3{0, 0, 5}));
  EXPECT_EQ(marker.transform().position(), duel.target.transform().TransformPoint({0, 0, 5}));
}

TEST(AimedShot, LeadsBySpeedTimesFlightTimeAndErrsWithinTheAccuracy) {
  AiScene scene;
  Duel duel(scene);
  duel.ai().accuracy = 3.0f;
  duel.target.SetSpeed(4.0f);
  GameObject& marker = AiScene::Marker(duel.target);
  float smallest_x = 10.0f;
  float largest_x = -10.0f;
  // The same marker is moved 40 times. Its staying within 3 metres of (0, 0, 13) also shows that
  // each aim starts afresh and does not add to the last one.
  for (int i = 0; i < 40; ++i) {
    duel.ai().aiShootLongRange(marker);
    const Vec3 p = marker.transform().localPosition();
    // The deck ball flies 2 s: 5 + 2 * 4 ahead, give or take the error.
    EXPECT_LE(std::fabs(p.x), 3.0f);
    EXPECT_EQ(p.y, 0.0f);
    EXPECT_LE(std::fabs(p.z - 13.0f), 3.0f);
    smallest_x = std::min(smallest_x, p.x);
    largest_x = std::max(largest_x, p.x);
  }
  // An error that never varied would also satisfy the bounds above, so the spread is checked too.
  EXPECT_GT(largest_x - smallest_x, 1.0f);
}

TEST(Volley, AVolleyOfThreeShotsComesFiveToTenSecondsAfterTheStart) {
  AiScene scene;
  Duel duel(scene);
  duel.ai().NumbOfLongRGuns = 3;
  duel.ai().StartAi();
  EXPECT_EQ(duel.gun().RateOfFire(), 0.0f);
  scene.StepSeconds(4.9f);
  EXPECT_EQ(scene.counter->shots, 0);
  // Stops at the first frame with a shot. The 4.9 s already passed and up to 6 s more cover the
  // latest start at 10 s.
  ASSERT_TRUE([&] {
    for (int i = 0; i < 6 * 60 && scene.counter->shots == 0; ++i) scene.world.Step(kFrame);
    return scene.counter->shots == 1;
  }());
  // The rest of the volley within 2 s, the next volley no earlier than 5 s after it.
  scene.StepSeconds(3.0f);
  // Three seconds are enough for the rest of the volley but too short for the next one to begin,
  // so a fourth shot would be an error.
  EXPECT_EQ(scene.counter->shots, 3);
}

TEST(Volley, ATargetThatLeavesTheRoomDuringAVolleyIsShotNoMore) {
  AiScene scene;
  Duel duel(scene);
  duel.ai().NumbOfLongRGuns = 3;
  duel.ai().StartAi();
  for (int i = 0; i < 11 * 60 && scene.counter->shots == 0; ++i) scene.world.Step(kFrame);
  ASSERT_EQ(scene.counter->shots, 1);
  scene.world.Destroy(&duel.target.gameObject());
  scene.StepSeconds(3.0f);
  EXPECT_EQ(scene.counter->shots, 1);
}

TEST(Volley, MapEndStopsTheCaptainAndNoEnemyMeansNoShots) {
  AiScene scene;
  Duel duel(scene);
  // The target is still in view here, so the silence comes from the stopped routines. In the
  // second half the routines run and only the hidden target keeps the gun quiet.
  duel.ai().MapEnd();
  EXPECT_EQ(duel.ai().runningRoutines(), 0u);
  scene.StepSeconds(25.0f);
  EXPECT_EQ(scene.counter->shots, 0);

  duel.ai().StartAi();
  EXPECT_EQ(duel.ai().runningRoutines(), 2u);
  duel.target.gameObject().SetActive(false);
  scene.StepSeconds(25.0f);
  EXPECT_EQ(scene.counter->shots, 0);
}

TEST(Volley, ASunkCaptainRestartsFromItsFirstWaitWhenItsShipComesBack) {
  AiScene scene;
  Duel duel(scene);
  duel.shooter.gameObject().SetActive(false);
  EXPECT_EQ(duel.ai().runningRoutines(), 0u);
  duel.shooter.ActivateShip();
  EXPECT_EQ(duel.ai().runningRoutines(), 2u);
}

}  // namespace
}  // namespace bs::aitest
