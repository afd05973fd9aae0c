#pragma once

namespace bs {

class GameObject;

// The battle controller as the ships of its scene see it: the tutorial flag, and the respawns
// it arranges for the ships that this peer controls. A scene service, provided by the scene's
// battle controller.
class BattleControl {
 public:
  class Absent;
  virtual ~BattleControl() = default;
  // The controller's IS_TUTORIAL flag: in the tutorial, received ships and balls are not
  // fast-forwarded over the time their message took.
  virtual bool IsTutorial() const = 0;
  // The local player's ship comes back after that many seconds.
  virtual void StartSpawnShip(float seconds) = 0;
  // This AI ship comes back after that many seconds.
  virtual void RespawnAiShip(float seconds, GameObject& ship) = 0;
};

// No battle controller: not the tutorial, and a sunk ship stays down.
class BattleControl::Absent final : public BattleControl {
 public:
  bool IsTutorial() const override { return false; }
  void StartSpawnShip(float /*seconds*/) override {}
  void RespawnAiShip(float /*seconds*/, GameObject& /*ship*/) override {}
};

}  // namespace bs
