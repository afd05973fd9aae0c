/*
 * Fetches the link set from the World's context by its type.
 */
#include "game/control/battle_input.h"

#include "engine/core/world.h"

namespace bs {

BattleScreenLinks& BattleScreenLinks::Of(World& world) {
  return world.Context<BattleScreenLinks>();
}

}  // namespace bs
