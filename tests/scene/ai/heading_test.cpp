/*
 * Tests where an AI captain steers: towards a far target, aside from a near one, and not at all
 * when a rock, a missing target or a bad connection stands in the way. Captained starts a captain
 * that decides about once a second, and the tests wait out one decision. They then compare the
 * ship's heading marker, which shows the last order sent, with a goal or with its earlier
 * position.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/physics/box_collider.h"
#include "tests/scene/ai/ai_scene.h"

namespace bs::aitest {
namespace {

// A decision period of one second: the first decision falls within 0.5..1.5 s, the next
// no earlier than 1 s after it.
constexpr float kOneDecision = 1.6f;

ShipController& Captained(AiScene& scene, Vec3 pos, float yaw = 0.0f) {
  ShipController& ship = scene.Spawn(pos, yaw, true);
  AI& ai = AiScene::Captain(ship);
  ai.choseDirectionSpeed = 1.0f;
  // Started after the period is set, so that the waits run on the one second that kOneDecision
  // relies on.
  ai.StartAi();
  return ship;
}

void Rock(AiScene& scene, Vec3 at, float size) {
  GameObject* rock = scene.world.CreateObject("Test rock");
  // The rock is put on the Mountain layer and given a collider, and it is in place before the
  // first decision is due.
  rock->SetLayer(scene.world.layers().NameToLayer("Mountain"));
  rock->transform().SetPosition(at);
  rock->transform().SetLocalScale(Vec3::one() * size);
  rock->AddComponent<BoxCollider>();
}

TEST(Heading, AFarTargetIsSteeredFor) {
  AiScene scene;
  ShipController& ship = Captained(scene, {300, 0, 0});
  ShipController& target = scene.Spawn({330, 0, 150});
  scene.StepSeconds(kOneDecision);
  EXPECT_EQ(AiScene::Ordered(ship), AiScene::Marker(target).transform().position());
  // Every peer's copy takes it a second after sending.
  scene.StepSeconds(1.0f);
  EXPECT_EQ(ship.shipDirection, AiScene::Marker(target).transform().position());
}

struct SideCase {
  const char* what;
  Vec3 target;
  Vec3 goal;
};

void PrintTo(const SideCase& c, std::ostream* os) {
  *os << c.what;
}

class TooClose : public ::testing::TestWithParam<SideCase> {};

// The side points lie 20 metres left and right of the ship, at x = 280 and 320. A target at (318,
// 0, 5) is about 38.3 from the left point and 5.4 from the right one, so the order goes left.
TEST_P(TooClose, TheShipTurnsToTheSidePointFartherFromTheTarget) {
  AiScene scene;
  ShipController& ship = Captained(scene, {300, 0, 0});
  scene.Spawn(GetParam().target);
  scene.StepSeconds(kOneDecision);
  EXPECT_EQ(AiScene::Ordered(ship), GetParam().goal) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    SidePoints, TooClose,
    ::testing::Values(SideCase{"target on the right", {318, 0, 5}, {280, 0, 0}},
                      SideCase{"target on the left", {284, 0, -10}, {320, 0, 0}},
                      SideCase{"target dead ahead: a tie goes left", {300, 0, 30}, {280, 0, 0}}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(Heading, ARockOnTheStraightLineToTheGoalStopsTheOrder) {
  AiScene scene;
  ShipController& ship = Captained(scene, {300, 0, 0});
  const Vec3 before = AiScene::Ordered(ship);
  scene.Spawn({300, 0, 150});
  Rock(scene, {300, 0, 70}, 10);
  scene.StepSeconds(kOneDecision);
  EXPECT_EQ(AiScene::Ordered(ship), before);
}

// Heading north with the target behind: the straight line runs south, but the ship must first
// sail on and swing round, and that is where the rock lies.
TEST(Heading, ARockOnTheSimulatedCourseStopsTheOrderEvenWithAClearStraightLine) {
  // The run without the rock proves that an order would otherwise be sent, so the rock alone
  // explains its absence in the other run.
  for (bool rock : {false, true}) {
    AiScene scene;
    ShipController& ship = Captained(scene, {300, 0, 0});
    const Vec3 before = AiScene::Ordered(ship);
    scene.Spawn({300, 0, -150});
    if (rock) Rock(scene, {300, 0, 15}, 4);
    scene.StepSeconds(kOneDecision);
    if (rock) {
      EXPECT_EQ(AiScene::Ordered(ship), before);
    } else {
      EXPECT_NE(AiScene::Ordered(ship), before);
    }
  }
}

TEST(Heading, NoTargetNoOrder) {
  AiScene scene;
  ShipController& ship = Captained(scene, {300, 0, 0});
  const Vec3 before = AiScene::Ordered(ship);
  scene.StepSeconds(10.0f);
  EXPECT_EQ(AiScene::Ordered(ship), before);
}

TEST(Heading, OrdersAreNotSentWhileTheConnectionIsNotUsable) {
  AiScene scene;
  ShipController& ship = Captained(scene, {300, 0, 0});
  const Vec3 before = AiScene::Ordered(ship);
  scene.Spawn({330, 0, 150});
  // Spawn has stepped only a single frame, so the connection is gone before the earliest decision
  // at 0.5 s.
  GameData::Of(scene.world).IS_CONNECTION_OK = false;
  scene.StepSeconds(3.0f);
  EXPECT_EQ(AiScene::Ordered(ship), before);
  GameData::Of(scene.world).IS_CONNECTION_OK = true;
  // The captain is not started again: its routine kept running, and a later decision gets through.
  scene.StepSeconds(kOneDecision);
  EXPECT_NE(AiScene::Ordered(ship), before);
}

}  // namespace
}  // namespace bs::aitest
