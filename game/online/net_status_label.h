#pragma once

#include <string>

namespace bs {

class Log;
class Text;
class UI_Battle;

// The online battles' status label, whose parent panel shows and hides with it. Showing puts
// the text up (and in the log, for a run without a screen); hiding empties it, hides the panel
// and, online, also the panel of the leaderboard bonus icons. The controllers time the hiding.
void ShowStatusText(Text* label, const std::string& msg, Log& log);
void HideStatusText(Text* label, UI_Battle* screen, bool hide_bonuses);

}  // namespace bs
