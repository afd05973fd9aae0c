#pragma once

#include "game/weapons/gun.h"

namespace bs {

class Image;

// The reload indicators of the local player's battle screen, one fill image per gun group,
// which the player's guns animate. A scene service, provided by the scene's battle screen.
class ReloadIndicators {
 public:
  class Absent;
  virtual ~ReloadIndicators() = default;
  // nullptr for a group without an indicator.
  virtual Image* ShootIndicator(Gun::GunType group) const = 0;
};

// No battle screen: no group shows a reload.
class ReloadIndicators::Absent final : public ReloadIndicators {
 public:
  Image* ShootIndicator(Gun::GunType /*group*/) const override { return nullptr; }
};

}  // namespace bs
