#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/core/game_type.h"

namespace bs {

class GameObject;
class World;

// The state the scenes share for as long as the game runs: one per World, outliving scene
// loads, so that several Worlds (peers in a test) never see each other's battle. The main menu
// resets the bonuses and the create-room flag on every visit; every battle scene starts a new
// ship list.
struct GameData {
  // The World's game state, made with these initial values on first use.
  static GameData& Of(World& world);

  // Backend account and boards.
  std::optional<std::string> SESIONID;
  std::optional<std::string> YEARLY_SCORE_ID;
  std::optional<std::string> MONTHLY_SCORE_ID;
  int YearlyLastPoints = -1;  // 10th score of the last fetched yearly top ten; -1 = not fetched
  int MonthlyLastPoints = -1;
  int TempYearlyPoints = -1;  // yearly score reported with the last rank; -1 = not fetched
  int TempMonthlyPoints = -1;
  std::vector<std::string> YearPlayers;  // last fetched top ten, in rank order
  std::vector<std::string> YearScore;
  std::vector<std::string> MonthPlayers;
  std::vector<std::string> MonthScore;
  bool IsSaveScore = false;  // points changed in battle: save them at the next menu visit

  // Battle bonus numbers 0..8; -1 = none.
  int BONUS = -1;
  int BONUS_YEARLY = -1;
  int BONUS_MONTHLY = -1;

  bool IS_CREATE_ROOM = false;  // create a new room instead of joining a random one
  GameType GAME_TYPE = GameType::FreeForAll;

  // Every ship of the battle scene; ships add themselves when made and leave when destroyed.
  std::vector<GameObject*> ALL_SHIPS;
  GameObject* MY_SHIP = nullptr;
  std::string MY_SHIP_NAME;  // the local captain's name for this battle, never stored
  // Below 1000 ms ping online, always in offline scenes; while false no heading orders are sent
  // and battle buttons ignore presses.
  bool IS_CONNECTION_OK = false;
};

}  // namespace bs
