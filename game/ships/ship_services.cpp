/*
 * Looks up, one type at a time, the services that a battle's ships need in a World and gathers the
 * names of those not found.
 */
#include "game/ships/ship_services.h"

#include "engine/core/world.h"
#include "game/ships/ai_captain.h"
#include "game/ships/battle_control.h"
#include "game/ships/ship_camera_input.h"
#include "game/ships/ship_labels.h"
#include "game/ships/ship_throttle.h"
#include "game/ships/team_records.h"
#include "game/weapons/reload_indicators.h"

namespace bs {
namespace {

template <class T>
void Need(const World& world, std::vector<std::string>& missing) {
  // A gap adds a name and the check goes on, so one call reports all gaps together, in the order
  // of the Need calls below.
  if (world.Find<T>() == nullptr) missing.push_back(SceneServices::NameOf<T>());
}

}  // namespace

std::vector<std::string> MissingShipServices(const World& world, GameType type) {
  std::vector<std::string> missing;
  Need<BattleControl>(world, missing);
  Need<ShipThrottle>(world, missing);
  Need<ShipCameraInput>(world, missing);
  Need<AiCaptain>(world, missing);
  Need<ShipLabels>(world, missing);
  Need<ReloadIndicators>(world, missing);
  if (type == GameType::TeamBattle) Need<TeamRecords>(world, missing);
  return missing;
}

}  // namespace bs
