/*
 * Puts an AI captain on the player's ship in two stages: AutopilotShip adds the components, and
 * the spawnMyShip message later sets the captain to work. The ship needs a network view because
 * that message arrives through it.
 */
#include "game/ai/autopilot.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/ai/ai.h"
#include "game/ai/ai_crew.h"
#include "game/ships/ship_throttle.h"
#include "net/network_view.h"

namespace bs {

AutopilotSetting& AutopilotSetting::Of(World& world) {
  return world.Context<AutopilotSetting>();
}

bool AutopilotShip(World& world, GameObject& ship) {
  if (!AutopilotSetting::Of(world).on) return false;
  if (ship.GetComponent<net::NetworkView>() == nullptr) {
    world.log().Error("autopilot: " + ship.name() + " has no networked view; the player steers");
    return false;
  }
  AddAiCaptain(ship);
  // Adding a second one on a repeated call would register the message handler twice.
  if (ship.GetComponent<Autopilot>() == nullptr) ship.AddComponent<Autopilot>();
  world.log().Info("autopilot: an AI captain sails " + ship.name());
  return true;
}

void Autopilot::Awake() {
  if (auto* view = GetComponent<net::NetworkView>()) {
    view->RegisterRemote("spawnMyShip", this, &Autopilot::spawnMyShip);
  }
}

void Autopilot::spawnMyShip(float, float, int, int, Vec3, Quat, Vec3, const net::MessageInfo&) {
  // Full ahead, as a player sets out: a screen may start its speed slider at rest.
  if (ShipThrottle* throttle = world().Find<ShipThrottle>()) throttle->SetThrottle(1.0f);
  // StartAi stops the routines before starting them, so a respawn never doubles them.
  if (auto* captain = GetComponent<AI>()) captain->StartAi();
}

}  // namespace bs
