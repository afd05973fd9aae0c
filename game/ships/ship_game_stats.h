#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "game/core/masked.h"
#include "game/ships/team_records.h"
#include "net/network_callbacks.h"

namespace bs {

class Text;
class ShipController;

// A ship's captain name and its points, kills and deaths on this map, and the free-for-all
// scoreboard of the battle screen. Points and names travel as messages; kills and deaths are
// counted by every peer itself, since every peer runs every ship's damage and sinking.
class ShipGameStats : public Component, public net::NetworkCallbacks {
 public:
  static constexpr int kRows = 10;
  static constexpr int kGoldPerKill = 20;
  static constexpr float kKillsBonusDelay = 3.0f;

  // One scoreboard row.
  struct textStats {
    Ref<Text> NameTxt;
    Ref<Text> PointsTxt;
    Ref<Text> KillsTxt;
    Ref<Text> DeathsTxt;
  };

  Ref<GameObject> gameInfo;
  std::vector<textStats> textStatsList;

  const std::string& Name() const { return name_; }
  // Also shows the name on the ship's label.
  void SetName(std::string name);
  // Effective values; held masked.
  int Points() const { return points_.Get(); }
  void SetPoints(int points) { points_.Set(points); }
  int Kills() const { return kills_.Get(); }
  void SetKills(int kills) { kills_.Set(kills); }
  int Deaths() const { return deaths_.Get(); }
  void SetDeaths(int deaths) { deaths_.Set(deaths); }

  // Messages to all peers.
  void SetMyName(const std::string& name);
  void SetMyNameAndTeam(const std::string& name, int team, int netId);
  void AddPoints(int points);
  void ResetStats();
  // A joining player learns this ship's values.
  void sendMyStats(const net::NetPlayer& player);

  // Counted here, on every peer.
  void AddKills();
  void AddDeaths();

  void ShowGameStats();
  // End of a free-for-all map: gold for kills beyond deaths flies from the player's row, 3 s
  // later.
  void GetKillsGoldBonus();

  // Received messages.
  void sincMyName(const std::string& sName);
  void sincMyNameAndTeam(const std::string& sName, int team, int netId);
  void sincPoints(int points);
  void resetStats();
  void sincMyStats(const std::string& name, int points, int kills, int deaths);

  void Awake() override;
  void OnDestroy() override;
  void OnPlayerLeft(const net::NetPlayer& player) override;

 private:
  ShipController* Ship() const;
  bool BoardShown() const;
  void RedrawIfShown();
  void UpdateTeamRecord(TeamRecords::Stat stat, int value);
  void invokeGetGoldBonus();

  std::string name_;
  MaskedInt points_;
  MaskedInt kills_;
  MaskedInt deaths_;
};

}  // namespace bs
