#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "game/ships/offline_ai_target.h"
#include "game/weapons/offline_ai_gunner.h"

namespace bs {

class Image;

// Health and sinking of an offline AI ship of the campaign levels, on its root. Hits and rams
// lower its health and its label's bar; the first time it reaches 0 it lowers the level's goal
// count, and every time it is hit at 0 or below it blows up again and goes.
class NewAIShipController : public Component, public OfflineAiTarget, public OfflineAiGunner {
 public:
  using ExplosionTemplate = std::function<GameObject*(World&)>;

  // --- set in the ship template (CurentHealth's value there is also the maximum)
  ExplosionTemplate ShipExplosion;
  int damage_ = 20;

  // --- state
  int CurentHealth_ = 100;
  int Health = 100;
  bool dead = false;
  Ref<Image> HealthBar;

  int CurentHealth() const override { return CurentHealth_; }
  void ApplyDamage(int damage) override;
  int damage() const override { return damage_; }

  void Start() override;

 private:
  void Destroyed();
};

}  // namespace bs
