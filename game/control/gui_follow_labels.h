#pragma once

#include "game/ships/ship_labels.h"

namespace bs {

// The labels of the battle scenes: the GuiFollow on the ship's root and the label it made.
class GuiFollowLabels final : public ShipLabels {
 public:
  Image* HealthBar(GameObject& ship) override;
  void SetName(GameObject& ship, const std::string& name) override;
};

}  // namespace bs
