/*
 * Hits arrive through ApplyDamage, which lowers the health, redraws the bar and, at 0 or below,
 * goes on to Destroyed.
 */
#include "game/ai/new_ai_ship_controller.h"

#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "game/control/gui_follow.h"
#include "game/offline/level_goals.h"

namespace bs {

void NewAIShipController::Start() {
  // The health at start becomes the full mark that the bar is measured against.
  Health = CurentHealth_;
  if (auto* label = GetComponent<GuiFollow>()) HealthBar = label->HealthBar.get();
}

void NewAIShipController::ApplyDamage(int hit) {
  CurentHealth_ -= hit;
  if (Image* bar = HealthBar.get()) {
    // The cast keeps the fraction: 80 left of 100 fills 0.8, where whole-number division would
    // give 0.
    bar->SetFillAmount(Health > 0 ? static_cast<float>(CurentHealth_) / Health : 0.0f);
  }
  if (CurentHealth_ > 0) return;
  if (!dead) {
    dead = true;
    if (LevelGoals* goals = LevelGoals::instance(world())) --goals->totalMonsters;
  }
  Destroyed();
}

void NewAIShipController::Destroyed() {
  if (ShipExplosion) {
    if (GameObject* blast = ShipExplosion(world())) {
      blast->transform().SetPositionAndRotation(transform().position(), transform().rotation());
    }
  }
  gameObject().SetActive(false);
}

}  // namespace bs
