#pragma once

namespace bs {

class World;

// The online free-for-all battle ("BattleMap", build index 2): the online battle's parts
// (OnlineBattleParts) with BattleController and AiNames on "_Scripts". Without a room server
// the battle says it could not connect. The scene's settings come from the environment
// (BattleMapSettingsFromEnvironment).
void BuildBattleMapScene(World& world);

}  // namespace bs
