/*
 * Looks the hooks up in the World, where their users share them.
 */
#include "game/weapons/battle_screen_hooks.h"

#include "engine/core/world.h"

namespace bs {

BattleScreenHooks& BattleScreenHooks::Of(World& world) {
  return world.Context<BattleScreenHooks>();
}

}  // namespace bs
