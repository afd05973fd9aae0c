#pragma once

namespace bs {

// An offline AI ship of the campaign levels as its deck gun sees it: the damage its balls deal.
// The offline AI ship controller implements it on its root object.
class OfflineAiGunner {
 public:
  virtual ~OfflineAiGunner() = default;
  virtual int damage() const = 0;
};

}  // namespace bs
