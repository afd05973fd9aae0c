/*
 * Fetches the GameData that the World keeps in its context.
 */
#include "game/core/game_data.h"

#include "engine/core/world.h"

namespace bs {

GameData& GameData::Of(World& world) {
  return world.Context<GameData>();
}

}  // namespace bs
