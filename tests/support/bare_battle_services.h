#pragma once
// The services a test scene offers its ships when it has no battle controller, battle screen or
// team table of its own: the ships' parts as every battle scene reaches them, and for the rest
// what an absent piece means (not the tutorial, no respawns, full ahead, no reload indicators,
// no team records). A test that watches one of them provides its own over the stand-in.

#include "engine/core/world.h"
#include "game/ships/battle_control.h"
#include "game/ships/ship_throttle.h"
#include "game/ships/team_records.h"
#include "game/weapons/reload_indicators.h"
#include "scenes/ship_part_services.h"

namespace bs::testsupport {

// A throttle that the test sets: every ship sails at this share of its speed.
class TestThrottle final : public ShipThrottle {
 public:
  explicit TestThrottle(float share) : share_(share) {}
  float Throttle() const override { return share_; }

 private:
  float share_;
};

inline void ProvideBareBattleServices(World& world) {
  ProvideShipPartServices(world);
  SceneServices& services = world.services();
  services.Emplace<BattleControl, BattleControl::Absent>();
  services.Emplace<ShipThrottle, ShipThrottle::Absent>();
  services.Emplace<ReloadIndicators, ReloadIndicators::Absent>();
  services.Emplace<TeamRecords, TeamRecords::Absent>();
}

}  // namespace bs::testsupport
