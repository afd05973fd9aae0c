#pragma once

#include "game/ships/ship_camera_input.h"

namespace bs {

// The camera input of the scenes where the player's ship carries a HUDController; a ship
// without one (an AI ship, another player's) takes no camera calls.
class HudCameraInput final : public ShipCameraInput {
 public:
  void LongRangBtn(GameObject& ship) override;
  void DeathCamera(GameObject& ship) override;
};

}  // namespace bs
