/*
 * Folds the battle into one running FNV-1a hash at each frame end: the frame count, then the ships
 * in list order, then the active balls pool by pool. The hash depends on order and exact bytes, so
 * reordering a list or a fold changes the value.
 */
#include "game/core/state_digest.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/core/game_data.h"
#include "game/effects/particle_efects.h"
#include "game/ships/ship_controller.h"

namespace bs {

void StateDigest::Fold(const void* bytes, std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  for (std::size_t i = 0; i < size; ++i) {
    hash_ ^= p[i];
    hash_ *= 0x100000001b3ULL;  // FNV-1a prime
  }
}

void StateDigest::FoldText(std::string_view text) {
  // The length goes in first so that neighbouring names cannot run together: "ab" then "c" folds
  // differently from "a" then "bc".
  const std::uint64_t size = text.size();
  Fold(&size, sizeof size);
  Fold(text.data(), text.size());
}

void StateDigest::OnFrameEnd() {
  World& w = world();
  ++frames_;
  Fold(&frames_, sizeof frames_);

  for (GameObject* ship : GameData::Of(w).ALL_SHIPS) {
    FoldText(ship->name());
    const bool active = ship->activeSelf();
    Fold(&active, sizeof active);
    const Vec3 p = ship->transform().position();
    const Quat q = ship->transform().rotation();
    // The raw bits are folded, so the smallest drift shows, and 0.0 differs from -0.0.
    for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) FoldFloat(v);
    if (const ShipController* controller = ship->GetComponent<ShipController>()) {
      const int health = controller->CurentHealth();
      Fold(&health, sizeof health);
    }
  }

  if (ParticleEfects* pool = ParticleEfects::Instance(w)) {
    for (const std::vector<Ref<GameObject>>* balls :
         {&pool->LongRangeBalls, &pool->HarpoonBalls, &pool->ShortRangeBalls}) {
      for (const Ref<GameObject>& ball : *balls) {
        if (!ball || !ball->activeSelf()) continue;
        const Vec3 p = ball->transform().position();
        for (float v : {p.x, p.y, p.z}) FoldFloat(v);
      }
    }
  }
}

}  // namespace bs
