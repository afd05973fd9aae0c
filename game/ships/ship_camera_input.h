#pragma once

namespace bs {

class GameObject;

// The player's camera input on a ship as the ship calls on it: back to the deck gun when it
// (re)appears, and the camera of a sunk ship. A scene service.
class ShipCameraInput {
 public:
  class Absent;
  virtual ~ShipCameraInput() = default;
  virtual void LongRangBtn(GameObject& ship) = 0;
  virtual void DeathCamera(GameObject& ship) = 0;
};

// No camera input in the scene: the ship's calls go nowhere.
class ShipCameraInput::Absent final : public ShipCameraInput {
 public:
  void LongRangBtn(GameObject& /*ship*/) override {}
  void DeathCamera(GameObject& /*ship*/) override {}
};

}  // namespace bs
