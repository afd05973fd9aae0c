/*
 * Gives each World one lasting ChooseAttack, which Awake records in the World's context and
 * instance reads back.
 */
#include "game/effects/choose_attack.h"

#include "engine/core/world.h"

namespace bs {

namespace {

struct ChooseAttackPlace {
  Ref<ChooseAttack> chosen;
};

}  // namespace

ChooseAttack* ChooseAttack::instance(World& world) {
  return world.Context<ChooseAttackPlace>().chosen.get();
}

void ChooseAttack::Awake() {
  ChooseAttackPlace& place = world().Context<ChooseAttackPlace>();
  // A later one leaves before DontDestroyOnLoad, so it is not kept across scene loads.
  if (place.chosen) return;
  place.chosen = this;
  world().DontDestroyOnLoad(&gameObject());
}

}  // namespace bs
