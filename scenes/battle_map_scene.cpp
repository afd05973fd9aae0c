/*
 * Assembles the free-for-all scene. The settings are read first, then the shared online parts are
 * built, and the map, the names and the controller on the scripts object are filled in and joined
 * by pointers. At the end the one controller is provided as both BattleControl and MatchControl,
 * so users of either interface reach the same state.
 */
#include "scenes/battle_map_scene.h"

#include <string>

#include "content/names/captain_names.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/ai/ai_names.h"
#include "game/control/ui_battle.h"
#include "game/effects/tips.h"
#include "game/online/battle_controller.h"
#include "game/online/battle_map.h"
#include "game/online/match_control.h"
#include "game/ships/battle_control.h"
#include "scenes/battle_map_settings.h"
#include "scenes/online_battle_parts.h"

namespace bs {

void BuildBattleMapScene(World& world) {
  const BattleMapSettings settings = BattleMapSettingsFromEnvironment(world.log());
  const OnlineBattleParts parts = BuildOnlineBattleParts(world);
  BattleMap* map = parts.map;
  map->MapTimeInSeconds = settings.MapTimeInSeconds;
  map->RestartMapTimeInSeconds = settings.RestartMapTimeInSeconds;

  auto* names = parts.scripts->AddComponent<AiNames>();
  names->aiNames = std::string(content::CaptainNames());

  auto* controller = parts.scripts->AddComponent<BattleController>();
  controller->SpawnTime = settings.SpawnTime;
  // Stays 0 unless the environment names a match length: 900 there gives 900 here and in the map's
  // MapTimeInSeconds.
  controller->FirstMatchSeconds = settings.FirstMatchSeconds;
  controller->NetMsg = parts.status;
  controller->MapEndSound = parts.end_sound;
  controller->ui_Battle = parts.screen;
  controller->battleMap = map;
  controller->aiNames = names;
  controller->tips = parts.tips;

  SceneServices& services = world.services();
  services.Provide<BattleControl>(*controller);
  services.Provide<MatchControl>(*controller);
  ProvideOnlineBattleServices(world, parts);
}

}  // namespace bs
