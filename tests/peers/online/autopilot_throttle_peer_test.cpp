#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "game/ai/autopilot.h"
#include "game/ships/ship_throttle.h"
#include "tests/peers/online/battle_room_peers.h"

namespace bs::onlinetest {
namespace {

struct ThrottleCase {
  const char* who;
  bool autopilot;
  float throttle;
  float least_metres;
  float most_metres;
};

// The speed slider of a player's battle screen starts at rest; an autopilot puts it to full
// ahead when it takes the ship, so that its captain sails (an Etruscan makes 5.6 m/s).
TEST(BattleRoomPeers, AnAutopilotSailsFullAheadWhileAPlayersSliderStaysAtRest) {
  const ThrottleCase cases[] = {{"player", false, 0.0f, 0.0f, 0.01f},
                                {"autopilot", true, 1.0f, 4.0f, 6.0f}};
  for (const ThrottleCase& c : cases) {
    SCOPED_TRACE(c.who);
    BattleRoom room;
    room.Add();
    AutopilotSetting::Of(room.world(0)).on = c.autopilot;
    ASSERT_TRUE(room.Enter(0));
    EXPECT_FLOAT_EQ(room.world(0).Get<ShipThrottle>().Throttle(), c.throttle);

    // Out on open water, clear of the AI ships that a new room sets out around it.
    const Vec3 from{2500.0f, 0.0f, 2500.0f};
    room.data(0).MY_SHIP->transform().SetPosition(from);
    room.StepSeconds(1.0);
    ASSERT_TRUE(room.MyShipAfloat(0));
    const float sailed = (room.data(0).MY_SHIP->transform().position() - from).magnitude();
    EXPECT_GE(sailed, c.least_metres);
    EXPECT_LE(sailed, c.most_metres);
  }
}

}  // namespace
}  // namespace bs::onlinetest
