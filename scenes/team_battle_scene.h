#pragma once

namespace bs {

class World;

// The online team battle ("TeamBattle", loaded by name): the online battle's parts
// (OnlineBattleParts) with TeamBattleController and TeamUiBattle on "_Scripts". The table's
// rows are the game-info panel's scoreboard rows "0".."9", each with a background image; the
// winner's label "TeamResult" stands in the panel's foot in place of the map time, which a team
// battle does not have; three gold figures "GoldToGet0".."GoldToGet2" fly the
// captain's gold to "GoldCounter" in the top right corner. Without a room server the battle waits
// and says nothing. The number of participants comes from the environment
// (TeamBattleSettingsFromEnvironment).
void BuildTeamBattleScene(World& world);

}  // namespace bs
