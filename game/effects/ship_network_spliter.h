#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"

namespace bs {

class Renderer;

// Splits a ship, once, when it starts, into what its own captain gets and what everyone else
// sees. The local player's ship (this peer's and not captained by the AI) gets its camera and
// aiming input, the creak of its rigging and the parts drawn for its captain alone; every other
// ship gets its label and its distance culling, and its range circle and heading marker stay
// hidden. The scripts it turns on start off in the ship template.
class ShipNetworkSpliter : public Component {
 public:
  static constexpr const char* kMaxRange = "MaxRange";
  static constexpr const char* kDirectionFlag = "DirectionFlag";

  // --- set in the ship template
  // Drawn only for the ship's own captain.
  std::vector<Ref<Renderer>> MyNetViewRenderers;

  // Whether the ship is the local player's own.
  bool IsLocalPlayersShip() const;

  void Start() override;

 private:
  void SplitLocal();
  void SplitOther();
};

}  // namespace bs
