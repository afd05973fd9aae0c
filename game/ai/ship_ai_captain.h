#pragma once

#include "game/ships/ai_captain.h"

namespace bs {

// The AI captains of the online scenes: the AI component on the ship's root; a ship without
// one sails on as it is.
class ShipAiCaptain final : public AiCaptain {
 public:
  void StartAi(GameObject& ship) override;
  void MapEnd(GameObject& ship) override;
};

}  // namespace bs
