#pragma once

namespace bs {

// The speed slider of this peer's battle screen as the ships read it, every frame: each ship
// that this peer simulates sails at its top speed times this share, 0 to 1. A scene service,
// provided by the scene's battle screen.
class ShipThrottle {
 public:
  class Absent;
  virtual ~ShipThrottle() = default;
  virtual float Throttle() const = 0;
};

// No battle screen: full ahead.
class ShipThrottle::Absent final : public ShipThrottle {
 public:
  float Throttle() const override { return 1.0f; }
};

}  // namespace bs
