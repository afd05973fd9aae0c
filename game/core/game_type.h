#pragma once

namespace bs {

// Mode of the battle to start or running. The tutorial and the campaign levels run as
// FreeForAll.
enum class GameType { FreeForAll = 0, TeamBattle = 1 };

}  // namespace bs
