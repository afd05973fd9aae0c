#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace bs {

class GameObject;
class World;

// The player's account on the backend, the yearly and monthly boards, the top ten tables of the
// main menu and the top-ten bonus. One lives on the main menu object.
class LeaderboardClient : public Component {
 public:
  // The client of the menu that is loaded now, or nullptr.
  static LeaderboardClient* instance(World& world);

  // Rewrites the display-name document with the given name (the name entry calls this after the
  // name has been stored).
  void ChangeUserName(std::string_view name);

  void SaveUserScore();
  void CreatePlayer();
  void CreateRealName();
  void authenticatePlayer();
  void CorrectYearlyScore();
  void CorrectMonthlyScore();
  void GetTop10();

  // Month name in English capitals for 1 to 12, nothing otherwise.
  static std::optional<std::string> getMonth(int month);
};

}  // namespace bs
