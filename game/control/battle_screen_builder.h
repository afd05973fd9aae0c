#pragma once

#include "engine/math/vec2.h"

namespace bs {

class GameObject;
class NewUi_Controller;
class UI_Battle;
class World;

// The battle screens as the scenes lay them out, on a canvas "Battle Canvas" of 1280 x 720
// units, with the screen component on the scene's scripts object. Widgets are named after the
// screen's fields and, for buttons, after the operation they trigger:
//   "BattleButtons" holder: "speedHolder" slider with "downspeed" / "upspeed", "gotoLeft" /
//   "gotoright", the gun buttons "LongRangBtn", "ShortRangeLeftBtn", "ShortRangeRightBtn" (each
//   with its reload indicator "...ShootIndicator") and the shoot button "ButtonLongRange";
//   "LeaveTheGame" dialog with "ClickLeaveTheGameYes" / "ClickLeaveTheGameNo", opened by
//   "ClickLeaveTheGame"; the "LoadingAd" cover.
// The online screen adds "ClickCallGameInfo" and the "GameInfo" panel (the "Scoreboard" rows
// "0".."9" with "Name", "Score", "Kills", "Deaths" under their "ScoreCaptions"; the "InfoFoot"
// band with "GameInfoPing" / "NetPing", "GameInfoTime" / "MapTimeValue",
// "GameInfoNextMapTime"), "PingIsToHigh" and the "Bonuses"
// panel of "YearlyBonus", "MatchBonus" and "MonthlyBonus" with icons "1".."8"; with
// skip_button, the tutorial's "Skip". The level screen adds "Restart" and "Home".
// The widgets near the screen's sides are tied to those sides (AnchorToNearEdges), so that they
// go out to the sides of a long phone; scenes that add widgets of their own tie them the same way.
inline constexpr Vec2 kBattleScreenReference{1280, 720};

struct BattleScreenOptions {
  bool skip_button = false;
};

UI_Battle* BuildBattleScreen(World& world, GameObject& scripts,
                             const BattleScreenOptions& options = {});
NewUi_Controller* BuildLevelScreen(World& world, GameObject& scripts);

}  // namespace bs
