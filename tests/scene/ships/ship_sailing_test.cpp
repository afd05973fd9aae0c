/*
 * Checks how ships steer and sail: speed under throttle, turning rate, the one-second delay before
 * a new heading counts, and the marker that shows it. StartShipRotation gives an order as the
 * sender, while startShipRotation is called directly to play a message that has been under way for
 * some time. A heading is a point in the world to sail towards, not a direction. Tests that need a
 * certain throttle install it before spawning the ship.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "content/ships/ship_builder.h"
#include "engine/graphics/mesh_filter.h"
#include "tests/scene/ships/ship_scene.h"

namespace bs::shiptest {
namespace {

// In degrees from 0 up to 360, so a slight turn to the left of zero reads as just under 360.
float Yaw(const ShipController& ship) {
  return ship.transform().eulerAngles().y;
}

// Back-dates the message on the network's own clock, the one the receiver measures the transit
// time against.
net::MessageInfo SentAgo(ShipScene& scene, double seconds) {
  net::MessageInfo info;
  info.timestamp = scene.net->time() - seconds;
  return info;
}

TEST(ShipSailing, SailsTowardTheHeadingAtTheThrottlesShareOfItsSpeed) {
  ShipScene scene;
  scene.world.services().Emplace<ShipThrottle, testsupport::TestThrottle>(0.5f);
  ShipController& ship = scene.Spawn("AI_Etruscan", {0, 0, 0});
  // Read after Spawn, which already steps the world, so only the 4 measured seconds count: 4 * 6 *
  // 0.5 = 12 units.
  const float z0 = ship.transform().position().z;
  scene.StepSeconds(4.0f);
  EXPECT_NEAR(ship.transform().position().z - z0, 4.0f * 6.0f * 0.5f, 0.1f);
  EXPECT_NEAR(ship.transform().position().x, 0.0f, 1e-3f);
}

TEST(ShipSailing, AtThrottleZeroEveryShipTurnsWithoutAdvancing) {
  ShipScene scene;
  scene.world.services().Emplace<ShipThrottle, testsupport::TestThrottle>(0.0f);
  ShipController& ship = scene.Spawn("AI_greek_scout", {0, 0, 0});
  ship.StartShipRotation({100, 0, 0});
  // One second of delay, 90 degrees at 9 degrees a second for 10 seconds, and half a second to
  // spare.
  scene.StepSeconds(1.0f + 90.0f / 9.0f + 0.5f);
  // Rotations within the engine's tolerance count as on course (about 0.16 degrees).
  EXPECT_NEAR(Yaw(ship), 90.0f, 0.2f);
  EXPECT_NEAR(ship.transform().position().x, 0.0f, 1e-4f);
  EXPECT_NEAR(ship.transform().position().z, 0.0f, 1e-4f);
}

TEST(ShipSailing, TheSenderTakesItsNewHeadingOneSecondAfterSending) {
  ShipScene scene;
  ShipController& ship = scene.Spawn("AI_nina", {0, 0, 0});
  const Vec3 old_heading = ship.shipDirection;
  ship.StartShipRotation({-200, 0, 0});
  scene.StepSeconds(0.95f);
  EXPECT_NEAR(Yaw(ship), 0.0f, 1e-3f);
  // Now 1.05 seconds after the order, just past the delay.
  scene.StepSeconds(0.1f);
  EXPECT_EQ(ship.shipDirection.x, -200.0f);
  EXPECT_NE(ship.shipDirection.x, old_heading.x);
  scene.StepSeconds(0.5f);
  // Half a second at 7 degrees a second is 3.5 degrees to the left, or 356.5. The tolerance covers
  // the turning already done in the step before.
  EXPECT_NEAR(Yaw(ship), 360.0f - 0.5f * 7.0f, 0.5f);
}

TEST(ShipSailing, OnCourseTheShipHoldsItStraightAhead) {
  ShipScene scene;
  scene.world.services().Emplace<ShipThrottle, testsupport::TestThrottle>(0.0f);
  ShipController& ship = scene.Spawn("AI_greek_scout", {0, 0, 0});
  ship.StartShipRotation({30, 0, 30});
  scene.StepSeconds(1.0f + 45.0f / 9.0f + 1.0f);
  const Vec3 ahead = ship.DirectionForward->transform().position();
  EXPECT_EQ(ship.shipDirection.x, ahead.x);
  EXPECT_EQ(ship.shipDirection.z, ahead.z);
  EXPECT_NEAR(Yaw(ship), 45.0f, 0.2f);
  // The ordered point was about 42.4 units away, so a distance of 30 shows that it was replaced by
  // the point straight ahead, which travels with the ship.
  EXPECT_NEAR(Vec3::Distance(ship.shipDirection, ship.transform().position()), 30.0f, 1e-3f);
}

// A message's age with the catch-up it needs. At 0.05 s the receiver runs 3 steps, since 2 steps
// of 0.02 s cover only 0.04 s; the new heading is then due 1 - 0.05 = 0.95 s later.
struct TransitCase {
  double transit;
  int steps;         // catch-up steps of 0.02 s on the old heading, counted in single precision
  float wait_after;  // seconds until the new heading is taken
};

void PrintTo(const TransitCase& c, std::ostream* os) {
  *os << "sent " << c.transit << " s ago";
}

class HeadingMessage : public testing::TestWithParam<TransitCase> {};

TEST_P(HeadingMessage, IsCaughtUpOnTheOldHeadingAndTurnsOneSecondAfterSending) {
  const TransitCase& c = GetParam();
  ShipScene scene;
  ShipController& ship = scene.Spawn("AI_chinese_junk", {0, 0, 0});
  const Vec3 pos{10, 0, -20};
  const Quat rot = Quat::Euler(0, 90, 0);
  // Old heading straight ahead of the sent pose: the catch-up sails a straight line.
  ship.startShipRotation(pos, rot, {500, 0, -20}, {10, 0, 300}, SentAgo(scene, c.transit));
  // The position starts from the sent pose, not from where the ship was, and moves on by the
  // catch-up: 25 steps make 25 * 0.02 = 0.5 s of sailing.
  EXPECT_NEAR(ship.transform().position().x, 10.0f + c.steps * 0.02f * ship.Speed(), 1e-3f);
  EXPECT_NEAR(ship.transform().position().z, -20.0f, 1e-3f);
  // What is left of the second since sending. For a message 1.5 s old this is -0.5, meaning the
  // turn is overdue.
  EXPECT_NEAR(ship.delay, 1.0 - c.transit, 1e-5);
  EXPECT_NE(ship.shipDirection.z, 300.0f);
  if (c.wait_after > 0.0f) scene.StepSeconds(c.wait_after - 0.05f);
  EXPECT_NE(ship.shipDirection.z, 300.0f);
  // For the overdue message this single step is enough; the heading is taken in an ordinary step
  // and not inside the message call.
  scene.world.Step(World::kDefaultFrameTime);
  if (c.wait_after > 0.0f) scene.StepSeconds(0.05f);
  EXPECT_EQ(ship.shipDirection.z, 300.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, HeadingMessage,
                         testing::Values(TransitCase{0.05, 3, 0.95f}, TransitCase{0.5, 25, 0.5f},
                                         TransitCase{1.5, 76, 0.0f}));

TEST(ShipSailing, AHeadingForASunkShipIsIgnored) {
  ShipScene scene;
  ShipController& ship = scene.Spawn("AI_nina", {0, 0, 0});
  ship.DestroyShip();
  // The message carries a pose at x = 50, so a ship still at x = 0 has ignored the pose as well as
  // the heading.
  ship.startShipRotation({50, 0, 50}, Quat::Identity(), {0, 0, 0}, {1, 0, 1}, SentAgo(scene, 0.1));
  EXPECT_EQ(ship.transform().position().x, 0.0f);
  EXPECT_FALSE(ship.gameObject().activeSelf());
}

TEST(ShipSteering, WithoutAUsableConnectionNoOrderIsSentAndTheMarkerStays) {
  ShipScene scene;
  ShipController& ship = scene.Spawn("Etruscan", {0, 0, 0});
  // Cleared after spawning because ShipScene sets it to true during its setup.
  GameData::Of(scene.world).IS_CONNECTION_OK = false;
  const Vec3 marker = ship.DirectionFlag->transform().position();
  ship.StartShipRotation({100, 0, 0});
  // Waits beyond the one-second delay, so an order that had been accepted would show by now.
  scene.StepSeconds(1.5f);
  EXPECT_NE(ship.shipDirection.x, 100.0f);
  EXPECT_EQ(ship.DirectionFlag->transform().position().x, marker.x);
  EXPECT_FALSE(ship.DirectionFlag->activeSelf());
}

TEST(ShipSteering, ThePlayersMarkerFlashesAtTheNewHeadingForOneSecond) {
  ShipScene scene;
  ShipController& ship = scene.Spawn("Etruscan", {0, 0, 0});
  GameObject* flag = ship.DirectionFlag.get();
  ASSERT_NE(flag, nullptr);
  EXPECT_EQ(flag->transform().parent(), nullptr);  // stays put while the ship sails
  ship.StartShipRotation({40, 0, 60});
  EXPECT_TRUE(flag->activeSelf());
  EXPECT_EQ(flag->transform().position().x, 40.0f);
  scene.StepSeconds(0.9f);
  EXPECT_TRUE(flag->activeSelf());
  // 1.1 seconds after the order, just past the time the marker stays visible.
  scene.StepSeconds(0.2f);
  EXPECT_FALSE(flag->activeSelf());
}

TEST(ShipSteering, ThePlayersMarkerIsAnArrowPointingFromTheShipToTheNewHeading) {
  ShipScene scene;
  // The ship is off the origin so that the direction from the ship differs from the direction of
  // the point itself: (40, 0, 30) lies at an equal 30 to the right and 30 ahead.
  ShipController& ship = scene.Spawn("Etruscan", {10, 0, 0});
  GameObject* flag = ship.DirectionFlag.get();
  ASSERT_NE(flag, nullptr);
  Transform* arrow = flag->transform().Find(ship_parts::kHeadingArrow);
  ASSERT_NE(arrow, nullptr);
  EXPECT_NE(arrow->gameObject().GetComponent<MeshFilter>(), nullptr);
  for (Vec3 heading : {Vec3{40, 0, 30}, Vec3{10, 0, -50}}) {
    // The world is not stepped in between, so the marker must turn within the call itself, even
    // with the first order still waiting.
    ship.StartShipRotation(heading);
    Vec3 away = heading - ship.transform().position();
    away.y = 0.0f;
    EXPECT_LT(Vec3::Distance(flag->transform().forward(), away.normalized()), 1e-4f);
  }
}

TEST(ShipSteering, AnAiShipsMarkerMovesButIsNotShown) {
  ShipScene scene;
  ShipController& ship = scene.Spawn("AI_Etruscan", {0, 0, 0});
  ship.StartShipRotation({40, 0, 60});
  // Hidden from the start, yet its position is already the ordered point, with no step needed.
  EXPECT_FALSE(ship.DirectionFlag->activeSelf());
  EXPECT_EQ(ship.DirectionFlag->transform().position().x, 40.0f);
}

}  // namespace
}  // namespace bs::shiptest
