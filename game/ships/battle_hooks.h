#pragma once

#include <functional>
#include <string>

namespace bs {

class GameObject;
class Image;
class World;

// What a ship asks of the battle's other pieces: the battle controller (respawns, the tutorial
// flag), the battle screen (speed slider, scoreboard panel), the camera input, the AI captain,
// the ship labels and the team battle controller. One set per World; the scene that holds those
// pieces fills them in. A ship skips a step whose hook is empty.
struct BattleHooks {
  static BattleHooks& Of(World& world);

  // Offline scripted scenes: received ships skip the transit fast-forward.
  bool IS_TUTORIAL = false;

  // The speed slider of this peer's battle screen, 0..1; full ahead when there is none.
  std::function<float()> speedHolder;
  // The battle controller respawns the local player's ship after that many seconds.
  std::function<void(float seconds)> StartSpawnShip;
  // The battle controller respawns this AI ship after that many seconds.
  std::function<void(float seconds, GameObject& ship)> RespawnAiShip;

  // Camera input of the local player's ship: back to the deck gun, and the camera of a sunk ship.
  std::function<void(GameObject& ship)> LongRangBtn;
  std::function<void(GameObject& ship)> DeathCamera;
  // The AI captain of an AI ship starts sailing and fighting, or stops at the end of a map.
  std::function<void(GameObject& ship)> StartAi;
  std::function<void(GameObject& ship)> MapEndAi;

  // The health bar and the name text of the label over a ship other than the local player's.
  std::function<Image*(GameObject& ship)> LabelHealthBar;
  std::function<void(GameObject& ship, const std::string& name)> LabelName;

  // The battle screen's scoreboard panel, with rows "0".."9" of texts "Name", "Score", "Kills"
  // and "Deaths"; nullptr for a scene without one.
  std::function<GameObject*()> ScoreboardPanel;

  // Team battle: the participant record (team, participant id) takes a new score, kill count or
  // death count; after a death the controller looks for a winner; its own board is drawn.
  enum class TeamStat { kScore, kKills, kDeaths };
  std::function<void(int team, int net_id, TeamStat stat, int value)> UpdateTeamRecord;
  std::function<void()> CheckForWinGame;
  std::function<void()> ShowTeamGameStats;
};

}  // namespace bs
