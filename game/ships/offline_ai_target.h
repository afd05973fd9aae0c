#pragma once

namespace bs {

// An offline AI ship of the campaign levels as a ship that rams it sees it: its health, and the
// damage it takes. The offline AI ship controller implements it on its root object.
class OfflineAiTarget {
 public:
  virtual ~OfflineAiTarget() = default;
  virtual int CurentHealth() const = 0;
  virtual void ApplyDamage(int damage) = 0;
};

}  // namespace bs
