#include "game/ai/ai_crew.h"

#include <algorithm>

#include "engine/core/world.h"
#include "game/ai/ai.h"
#include "game/weapons/gun.h"

namespace bs {
namespace {

// A decision every four seconds or so, a deck-gun error of up to six metres either way, and
// ships nearer than forty metres turned away from.
constexpr float kDecisionPeriod = 4.0f;
constexpr float kAccuracy = 6.0f;
constexpr int kCollisionDistance = 40;

}  // namespace

AI& AddAiCaptain(GameObject& ship) {
  if (auto* captain = ship.GetComponent<AI>()) return *captain;
  World& world = ship.world();
  Gun* deck = nullptr;
  for (Gun* gun : ship.GetComponentsInChildren<Gun>(true)) {
    if (gun->ThisGun == Gun::GunType::LongRangeGun) {
      deck = gun;
      break;
    }
  }
  auto* captain = ship.AddComponent<AI>();
  captain->LongRangeGun = deck;
  captain->choseDirectionSpeed = kDecisionPeriod;
  captain->accuracy = kAccuracy;
  captain->collisionDistance = kCollisionDistance;
  captain->MountainsLayer = LayerBit(world.layers().NameToLayer("Mountain"));
  captain->NumbOfLongRGuns = deck != nullptr ? std::max(1, static_cast<int>(deck->Guns.size())) : 1;
  return *captain;
}

}  // namespace bs
