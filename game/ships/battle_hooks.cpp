/*
 * Hands out the hook set that the given world holds as context.
 */
#include "game/ships/battle_hooks.h"

#include "engine/core/world.h"

namespace bs {

BattleHooks& BattleHooks::Of(World& world) {
  return world.Context<BattleHooks>();
}

}  // namespace bs
