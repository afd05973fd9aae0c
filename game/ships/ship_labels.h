#pragma once

#include <string>

namespace bs {

class GameObject;
class Image;

// The label over a ship other than the local player's, as the ship reaches it: its health bar
// and its name text. A scene service.
class ShipLabels {
 public:
  class Absent;
  virtual ~ShipLabels() = default;
  // nullptr for a ship without a label.
  virtual Image* HealthBar(GameObject& ship) = 0;
  virtual void SetName(GameObject& ship, const std::string& name) = 0;
};

// No labels in the scene.
class ShipLabels::Absent final : public ShipLabels {
 public:
  Image* HealthBar(GameObject& /*ship*/) override { return nullptr; }
  void SetName(GameObject& /*ship*/, const std::string& /*name*/) override {}
};

}  // namespace bs
