#pragma once
// The autopilot: the AI captain on the local player's own ship, so that a client fights on its
// own and many real clients can fill rooms. The captain sails and fires through the ship's own
// controls and messages, as the player would: heading orders go out as "startShipRotation" and
// deck-gun shots through the ship's gun with the player's reload, range and damage; like the
// battle buttons, it neither steers nor fires while the connection is not usable.

#include "engine/core/component.h"
#include "engine/math/quat.h"
#include "engine/math/vec3.h"
#include "net/message_info.h"

namespace bs {

class GameObject;
class World;

// Whether this World's local ship goes on autopilot (the client's --autopilot).
struct AutopilotSetting {
  bool on = false;

  static AutopilotSetting& Of(World& world);
};

// Called by a scene when it creates the local player's ship: with the World's autopilot on, an
// AI captain takes the ship each time the ship enters the battle, placed or respawned, and sails
// it for as long as this peer controls the ship. Taking the ship, it puts the battle screen's
// speed slider to full ahead, as a player would before sailing (the slider starts at the
// scene's own value). Returns whether the ship went on autopilot.
bool AutopilotShip(World& world, GameObject& ship);

// Sets the speed slider full ahead and starts the captain whenever the ship is announced with
// "spawnMyShip" on this peer: its placement and every respawn. A sunk ship is inactive, which stops
// the captain's routines.
class Autopilot : public Component {
 public:
  void Awake() override;

 private:
  void spawnMyShip(float speed, float rotSpeed, int health, int curentHealth, Vec3 pos, Quat rot,
                   Vec3 directionFlag, const net::MessageInfo& info);
};

}  // namespace bs
