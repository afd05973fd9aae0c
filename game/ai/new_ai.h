#pragma once

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/routines/routine.h"
#include "net/network_callbacks.h"

namespace bs {

class Gun;

// The deck gunner of an offline AI ship in the campaign levels: volleys at the first ship with a
// ship controller in the scene (the player's), straight at it, within 250 units. It never steers
// (the offline ship sails its own course) and its shots stay on this peer.
class NewAI : public Component, public net::NetworkCallbacks {
 public:
  static constexpr float kMaxRange = 250.0f;

  // --- set in the ship template
  Ref<Gun> LongRangeGun;
  int NumbOfLongRGuns = 1;

  // --- battle state
  Ref<GameObject> target;

  // Stops the firing routine and starts it afresh from its first wait, on whatever peer runs it.
  void StartAi();
  void MapEnd();
  // One shot at the ship's position, when it is within range.
  void aiShootLongRange(GameObject& ship);

  void OnMasterClientChanged(const net::NetPlayer& new_master) override;

 private:
  Routine ShootLongRangeGun();
};

}  // namespace bs
