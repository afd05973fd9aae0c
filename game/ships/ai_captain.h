#pragma once

namespace bs {

class GameObject;

// The AI captain of an AI ship as the ship calls on it: start sailing and fighting when the ship
// (re)appears, stop at the end of a map. A scene service.
class AiCaptain {
 public:
  class Absent;
  virtual ~AiCaptain() = default;
  virtual void StartAi(GameObject& ship) = 0;
  virtual void MapEnd(GameObject& ship) = 0;
};

// No AI captains in the scene: AI ships sail on as they are.
class AiCaptain::Absent final : public AiCaptain {
 public:
  void StartAi(GameObject& /*ship*/) override {}
  void MapEnd(GameObject& /*ship*/) override {}
};

}  // namespace bs
