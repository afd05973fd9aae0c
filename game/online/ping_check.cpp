#include "game/online/ping_check.h"

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "game/control/ui_battle.h"
#include "game/core/game_data.h"
#include "game/ships/ai_captain.h"
#include "game/ships/ship_controller.h"
#include "net/network_service.h"

namespace bs {

void CheckPing(World& world, net::NetworkService& network, UI_Battle* screen,
               bool& switch_master_sent) {
  const int ping = network.GetPing();
  if (screen != nullptr) {
    screen->SetPing(ping);
  } else {
    GameData::Of(world).IS_CONNECTION_OK = ping < UI_Battle::kPingTooHighMs;
  }
  if (ping < UI_Battle::kPingTooHighMs || !network.isMasterClient() || switch_master_sent) return;
  const std::vector<net::NetPlayer> others = network.otherPlayers();
  if (others.empty()) return;
  switch_master_sent = true;
  const net::NetPlayer& chosen =
      others[world.rng().NextBelow(static_cast<std::uint32_t>(others.size()))];
  world.log().Info("battle: ping " + std::to_string(ping) + " ms; handing the master role to " +
                   "player " + std::to_string(chosen.actor_id));
  if (!network.SetMasterClient(chosen)) return;
  const std::vector<GameObject*> ships = GameData::Of(world).ALL_SHIPS;
  for (GameObject* ship : ships) {
    auto* controller = ship->GetComponent<ShipController>();
    if (controller != nullptr && controller->IsAi) world.Get<AiCaptain>().MapEnd(*ship);
  }
}

}  // namespace bs
