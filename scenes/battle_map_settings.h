#pragma once

namespace bs {

// The free-for-all scene's settings: how long the player's ship waits before it is first set
// out, how long a match and the pause between matches last, and the first match of a new room
// (0: a draw of 60 to 599 s). BROADSIDE_MATCH_SECONDS sets the match, the first one included,
// and BROADSIDE_PAUSE_SECONDS the pause: whole seconds from 1 to a day; anything else is
// logged and the default kept.
struct BattleMapSettings {
  int SpawnTime = 3;
  int MapTimeInSeconds = 600;
  int RestartMapTimeInSeconds = 20;
  int FirstMatchSeconds = 0;
};

class Log;

BattleMapSettings BattleMapSettingsFromEnvironment(Log& log);

}  // namespace bs
