/*
 * Keeps one ship's name, points, kills and deaths and draws the free-for-all board. Names, points
 * and resets travel as remote calls: the public method only sends, and the handler of the message
 * changes the values on each peer. Kills and deaths need no message of their own, because
 * ShipController already runs damage and sinking on every peer. In a team battle the new values go
 * on to TeamRecords, which then draws the board in place of this class.
 */
#include "game/ships/ship_game_stats.h"

#include <string>

#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/core/game_data.h"
#include "game/data/pref_keys.h"
#include "game/data/secure_prefs.h"
#include "game/effects/earned_gold.h"
#include "game/effects/particle_efects.h"
#include "game/ships/battle_scoreboard.h"
#include "game/ships/scoreboard.h"
#include "game/ships/ship_controller.h"
#include "game/ships/ship_labels.h"
#include "game/ships/team_records.h"
#include "net/network_view.h"

namespace bs {
namespace {

// A missing row or text gives an empty reference, which the drawing code skips, so a panel may
// have fewer rows or cells.
Ref<Text> RowText(Transform* row, const char* name) {
  if (row == nullptr) return {};
  Transform* text = row->Find(name);
  return text != nullptr ? text->gameObject().GetComponent<Text>() : nullptr;
}

}  // namespace

void ShipGameStats::Awake() {
  // The campaign level's screen has no scoreboard.
  const BattleScoreboard* board = world().Find<BattleScoreboard>();
  gameInfo = board != nullptr ? board->ScoreboardRows() : nullptr;
  textStatsList.clear();
  if (GameObject* panel = gameInfo.get()) {
    for (int i = 0; i < kRows; ++i) {
      Transform* row = panel->transform().Find(std::to_string(i));
      // A row is added even when the panel lacks it, so the index in the list stays equal to the
      // row's name.
      textStatsList.push_back({RowText(row, "Name"), RowText(row, "Score"), RowText(row, "Kills"),
                               RowText(row, "Deaths")});
    }
  }
  SetPoints(0);
  SetKills(0);
  SetDeaths(0);

  if (auto* view = GetComponent<net::NetworkView>()) {
    view->RegisterRemote("sincMyName", this, &ShipGameStats::sincMyName);
    view->RegisterRemote("sincMyNameAndTeam", this, &ShipGameStats::sincMyNameAndTeam);
    view->RegisterRemote("sincPoints", this, &ShipGameStats::sincPoints);
    view->RegisterRemote("resetStats", this, &ShipGameStats::resetStats);
    view->RegisterRemote("sincMyStats", this, &ShipGameStats::sincMyStats);
  }
}

void ShipGameStats::OnDestroy() {
  // Draws without asking whether the panel is visible, unlike RedrawIfShown.
  ShowGameStats();
}

void ShipGameStats::OnPlayerLeft(const net::NetPlayer& /*player*/) {
  RedrawIfShown();
}

ShipController* ShipGameStats::Ship() const {
  return GetComponent<ShipController>();
}

void ShipGameStats::SetName(std::string name) {
  name_ = std::move(name);
  // The label over the ship takes the name together with the board, so names should be changed
  // only through here.
  world().Get<ShipLabels>().SetName(gameObject(), name_);
}

// --- messages out

void ShipGameStats::SetMyName(const std::string& name) {
  if (auto* view = GetComponent<net::NetworkView>()) {
    view->RPC("sincMyName", net::RpcTarget::kAll, true, name);
  }
}

void ShipGameStats::SetMyNameAndTeam(const std::string& name, int team, int netId) {
  if (auto* view = GetComponent<net::NetworkView>()) {
    view->RPC("sincMyNameAndTeam", net::RpcTarget::kAll, true, name, team, netId);
  }
}

void ShipGameStats::AddPoints(int points) {
  if (auto* view = GetComponent<net::NetworkView>()) {
    // Sends the gain, not the total; the values change when sincPoints handles the message.
    view->RPC("sincPoints", net::RpcTarget::kAll, true, points);
  }
}

void ShipGameStats::ResetStats() {
  if (auto* view = GetComponent<net::NetworkView>()) {
    view->RPC("resetStats", net::RpcTarget::kAll, true);
  }
}

void ShipGameStats::sendMyStats(const net::NetPlayer& player) {
  if (auto* view = GetComponent<net::NetworkView>()) {
    // Sends totals to one player, whose copy of the ship takes them over whole, whatever it had
    // counted before.
    view->RPC("sincMyStats", player, true, Name(), Points(), Kills(), Deaths());
  }
}

// --- messages in

void ShipGameStats::sincMyName(const std::string& sName) {
  SetName(sName);
  RedrawIfShown();
}

void ShipGameStats::sincMyNameAndTeam(const std::string& sName, int team, int netId) {
  world().log().Info("sincMyNameAndTeam " + sName + "  " + std::to_string(team) + "  " +
                     std::to_string(netId));
  SetName(sName);
  if (ShipController* ship = Ship()) {
    // Team and NetID together are the key under which UpdateTeamRecord files this ship's later
    // values.
    ship->Team = team;
    ship->NetID = netId;
  }
}

void ShipGameStats::sincPoints(int points) {
  // Adds to what this peer already has: 30 on top of 120 gives 150. A peer that missed earlier
  // gains needs sincMyStats to catch up.
  points_.Add(points);
  UpdateTeamRecord(TeamRecords::Stat::kScore, Points());
  RedrawIfShown();
}

void ShipGameStats::resetStats() {
  SetPoints(0);
  SetKills(0);
  SetDeaths(0);
  RedrawIfShown();
}

void ShipGameStats::sincMyStats(const std::string& name, int points, int kills, int deaths) {
  SetName(name);
  SetPoints(points);
  SetKills(kills);
  SetDeaths(deaths);
  RedrawIfShown();
}

// --- counted on every peer

void ShipGameStats::AddKills() {
  kills_.Add(1);
  // Every peer counts every ship's kills; the player's own tally lives on the player's device.
  if (GameData::Of(world()).MY_SHIP == &gameObject()) {
    SecurePrefs::SetInt(world(), pref_keys::kSunkShips.name,
                        SecurePrefs::GetInt(world(), pref_keys::kSunkShips) + 1);
  }
  UpdateTeamRecord(TeamRecords::Stat::kKills, Kills());
  RedrawIfShown();
}

void ShipGameStats::AddDeaths() {
  deaths_.Add(1);
  if (GameData::Of(world()).GAME_TYPE == GameType::TeamBattle) {
    // The record must have the new death before the check for a winner, or the check would judge
    // by the old count.
    UpdateTeamRecord(TeamRecords::Stat::kDeaths, Deaths());
    world().Get<TeamRecords>().CheckForWinGame();
  }
  RedrawIfShown();
}

void ShipGameStats::UpdateTeamRecord(TeamRecords::Stat stat, int value) {
  // Does nothing in the other game types, so callers need not check the type first.
  if (GameData::Of(world()).GAME_TYPE != GameType::TeamBattle) return;
  ShipController* ship = Ship();
  if (ship == nullptr) return;
  world().Get<TeamRecords>().UpdateTeamRecord(ship->Team, ship->NetID, stat, value);
}

// --- the board

bool ShipGameStats::BoardShown() const {
  GameObject* panel = gameInfo.get();
  return panel != nullptr && panel->activeInHierarchy();
}

void ShipGameStats::RedrawIfShown() {
  if (BoardShown()) ShowGameStats();
}

void ShipGameStats::ShowGameStats() {
  // The list is empty without a panel, and its first name is empty when the panel lacks that row
  // or text; in both cases there is nothing to draw on.
  if (textStatsList.empty() || !textStatsList.front().NameTxt) return;
  const GameData& data = GameData::Of(world());
  if (data.GAME_TYPE == GameType::TeamBattle) {
    world().Get<TeamRecords>().ShowTeamGameStats();
    return;
  }
  const std::vector<ShipGameStats*> ranked = RankShipsByPoints(data.ALL_SHIPS);
  // Runs over the rows, not the ships: rows past the last ship get empty texts, which wipes ships
  // that have gone, and ships past the last row are not shown.
  for (std::size_t i = 0; i < textStatsList.size(); ++i) {
    const textStats& row = textStatsList[i];
    std::string texts[4];
    if (i < ranked.size()) {
      const ShipGameStats& stats = *ranked[i];
      texts[0] = stats.Name();
      texts[1] = std::to_string(stats.Points());
      texts[2] = std::to_string(stats.Kills());
      texts[3] = std::to_string(stats.Deaths());
      // The own row is recognised by name, and all four of its cells are marked.
      if (stats.Name() == data.MY_SHIP_NAME) {
        for (std::string& text : texts) text = OwnRowText(text);
      }
    }
    const Ref<Text>* cells[4] = {&row.NameTxt, &row.PointsTxt, &row.KillsTxt, &row.DeathsTxt};
    for (int c = 0; c < 4; ++c) {
      if (Text* text = cells[c]->get()) text->SetText(texts[c]);
    }
  }
}

void ShipGameStats::GetKillsGoldBonus() {
  // The tally is read when the delay ends, so a kill or death counted in the meantime still
  // matters.
  Invoke("invokeGetGoldBonus", kKillsBonusDelay, [this] { invokeGetGoldBonus(); });
}

void ShipGameStats::invokeGetGoldBonus() {
  // 7 kills and 4 deaths pay for 3; as many deaths as kills, or more, pay nothing.
  const int bonus = Kills() - Deaths();
  if (bonus <= 0) return;
  // Looks for the name with its markup, exactly as ShowGameStats wrote it. The board must
  // therefore have been drawn with this name before; if no row matches, no animation starts.
  const std::string own_row = OwnRowText(Name());
  for (const textStats& row : textStatsList) {
    Text* name_text = row.NameTxt.get();
    if (name_text == nullptr || name_text->text() != own_row) continue;
    Text* kills_text = row.KillsTxt.get();
    ParticleEfects* effects = ParticleEfects::Instance(world());
    if (kills_text == nullptr || effects == nullptr) return;
    if (EarnedGold* gold = effects->GetGoldToGet()) {
      // The animation starts at the kills cell of the own row and gets the whole amount, the
      // surplus times kGoldPerKill.
      gold->StartAnimation(kills_text->transform().position(), bonus * kGoldPerKill);
    }
    return;
  }
}

}  // namespace bs
