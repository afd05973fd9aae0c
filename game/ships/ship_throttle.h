#pragma once

namespace bs {

// The speed slider of this peer's battle screen as the ships read it, every frame: each ship
// that this peer simulates sails at its top speed times this share, 0 to 1. A scene service,
// provided by the scene's battle screen. The autopilot moves it as a player's finger would.
class ShipThrottle {
 public:
  class Absent;
  virtual ~ShipThrottle() = default;
  virtual float Throttle() const = 0;
  virtual void SetThrottle(float share) = 0;
};

// No battle screen: full ahead, whatever is asked.
class ShipThrottle::Absent final : public ShipThrottle {
 public:
  float Throttle() const override { return 1.0f; }
  void SetThrottle(float /*share*/) override {}
};

}  // namespace bs
