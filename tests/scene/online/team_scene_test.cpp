/*
 * Runs the team battle scene headlessly and checks its participant table, its team line-up and how
 * a battle ends and pays out. The fixture loads the scene in its constructor, so table tests can
 * feed hand-made lists straight to the UI. Battle tests first call PlayOffline, which connects in
 * offline mode and steps the world until four ships are afloat; only then do MyShip, SinkTeam and
 * the team lists have something to work on. These tests share state through GameData, which holds
 * the ship list and the local ship.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ai/autopilot.h"
#include "game/core/game_data.h"
#include "game/data/player_stats.h"
#include "game/online/battle_map.h"
#include "game/online/team_battle_controller.h"
#include "game/online/team_ui_battle.h"
#include "game/ships/ship_controller.h"
#include "game/ships/ship_game_stats.h"
#include "net/network_service.h"
#include "net/network_view.h"
#include "scenes/scene_catalog.h"

namespace bs {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The team battle scene in a World with no room server.
class TeamBattleScene : public ::testing::Test {
 protected:
  TeamBattleScene() {
    // Set before the scene loads so that the controller finds it; the first test reads the same 4
    // back as NumberOfPlayers. The last argument, 1, overwrites a value already in the
    // environment.
    setenv("BROADSIDE_TEAM_PLAYERS", "4", 1);
    RegisterGame(world);
    // The name is stored before loading too, since the scene shows it in MyName and LocalRow later
    // searches the table for it.
    Preferences::Of(world).SetString("IME", "Marko");
    world.scenes().LoadScene("TeamBattle");
    world.Step(kFrame);
  }
  // The environment belongs to the whole process, so the variable is removed to keep it from
  // reaching tests that run afterwards.
  ~TeamBattleScene() override { unsetenv("BROADSIDE_TEAM_PLAYERS"); }

  TeamBattleController& controller() { return *world.FindObjectOfType<TeamBattleController>(); }
  TeamUiBattle& table() { return *world.FindObjectOfType<TeamUiBattle>(); }
  net::NetworkService& network() { return *world.FindSystem<net::NetworkService>(); }
  Text& status() { return *controller().NetMsg; }

  // The whole battle on this one World, with the networking service's offline room as the room
  // (the local player is its master): true once every ship sails.
  bool PlayOffline() {
    // The create-room flag and offline mode are both in place before connecting, because the
    // connection attempt is what sets the room logic going.
    GameData::Of(world).IS_CREATE_ROOM = true;
    network().SetOfflineMode(true);
    network().ConnectUsingSettings(TeamBattleController::kGameVersion);
    // The limit is 60 * 90 = 5400 frames, or 90 simulated seconds, so a battle that never starts
    // fails the test instead of hanging it.
    for (int frame = 0; frame < 60 * 90; ++frame) {
      world.Step(kFrame);
      // The size check comes first because AllSailing finds nothing wrong with an empty or
      // half-filled list.
      if (GameData::Of(world).ALL_SHIPS.size() == 4u && AllSailing()) return true;
    }
    return false;
  }
  bool AllSailing() {
    // A ship waits on its place without health until it is activated.
    for (GameObject* ship : GameData::Of(world).ALL_SHIPS) {
      if (!ship->activeSelf() || ship->GetComponent<ShipController>()->CurentHealth() <= 0) {
        return false;
      }
    }
    // Ships can all be afloat before the local one is recorded, and MyShip dereferences this
    // pointer without a check.
    return GameData::Of(world).MY_SHIP != nullptr;
  }
  ShipController& MyShip() { return *GameData::Of(world).MY_SHIP->GetComponent<ShipController>(); }
  // Teams are numbered 0 for red and 1 for blue, so callers get the opposing team as 1 minus their
  // own.
  void SinkTeam(int team) {
    // Iterates over a copy, so the loop stays valid even if sinking a ship changes the shared
    // list.
    const std::vector<GameObject*> ships = GameData::Of(world).ALL_SHIPS;
    for (GameObject* ship : ships) {
      if (ship->GetComponent<ShipController>()->Team != team) continue;
      ship->GetComponent<net::NetworkView>()->RPC("DestroyShip", net::RpcTarget::kAll, true);
    }
  }
  std::vector<std::string> RowTexts(int row) {
    std::vector<std::string> texts;
    for (const char* cell : {"Name", "Score", "Kills", "Deaths"}) {
      texts.push_back(table().Cell(row, cell)->text());
    }
    return texts;
  }
  // Finds the row by the dark blue markup around the name, so it works only after the table has
  // been filled for the local player. Returns -1 when none of the ten rows matches.
  int LocalRow() {
    for (int row = 0; row < 10; ++row) {
      if (table().Cell(row, "Name")->text() == "<color=darkblue>Marko</color>") return row;
    }
    return -1;
  }

  World world;
};

TEST_F(TeamBattleScene, WithoutAServerItWaitsForTheRoomAndSaysNothing) {
  // Five seconds give a late status message time to appear before the text is checked for being
  // empty.
  world.StepSeconds(5.0f);
  EXPECT_EQ(status().text(), "");
  EXPECT_EQ(GameData::Of(world).GAME_TYPE, GameType::TeamBattle);
  EXPECT_EQ(world.Find("MyName")->GetComponent<Text>()->text(), "Marko");
  EXPECT_EQ(controller().NumberOfPlayers, 4);
  EXPECT_EQ(controller().startTime, 1);
  EXPECT_TRUE(controller().allPlayers.empty());
  EXPECT_EQ(network().backgroundTimeout(), 1.0f);
  EXPECT_EQ(table().PlayersUI.size(), 10u);
}

TEST_F(TeamBattleScene, TheParticipantListShowsTheLocalCaptainInDarkBlue) {
  TeamList list;
  // Participant 3 plays the local captain here, and the negative id belongs to an AI. The list
  // order is also the row order in the first half of the test.
  list.push_back(std::make_shared<TeamPlayerData>(-1, "Ai", "nina", true));
  list.push_back(std::make_shared<TeamPlayerData>(3, "Marko", "nina", false));
  table().UpdateList(list, 3);
  EXPECT_EQ(table().Cell(0, "Name")->text(), "Ai");
  EXPECT_EQ(table().Cell(1, "Name")->text(), "<color=darkblue>Marko</color>");
  EXPECT_EQ(table().Cell(2, "Name")->text(), "");
  EXPECT_EQ(table().PlayersUI[1]->GetComponent<Image>()->color(), table().ColorDefault);
  // A row without a participant is hidden by a fully transparent background, not by deactivating
  // its object.
  EXPECT_EQ(table().PlayersUI[2]->GetComponent<Image>()->color().a, 0.0f);

  // Red is listed before blue, so Marko moves from row 1 to row 0 and the AI drops to row 1.
  table().ShowTeamColor({list[1]}, {list[0]}, 3);
  EXPECT_EQ(table().Cell(0, "Name")->text(), "<color=darkblue>Marko</color>");
  EXPECT_EQ(table().PlayersUI[0]->GetComponent<Image>()->color(), table().ColorRedTeam);
  EXPECT_EQ(table().Cell(1, "Name")->text(), "Ai");
  EXPECT_EQ(table().PlayersUI[1]->GetComponent<Image>()->color(), table().ColorBlueTeam);
}

TEST_F(TeamBattleScene, TheResultsRankEachTeamByScoreAndTagTheLocalRow) {
  TeamList red{std::make_shared<TeamPlayerData>(-1, "Ai", "nina", true),
               std::make_shared<TeamPlayerData>(3, "Marko", "nina", false)};
  TeamList blue{std::make_shared<TeamPlayerData>(-2, "Ai", "empress", true)};
  // The better score goes to the second red entry, so row 0 can only be right if the team is
  // sorted: 40 comes before 10. Blue follows after the red rows.
  red[1]->Score = 40;
  red[1]->Kills = 2;
  red[0]->Score = 10;
  blue[0]->Deaths = 1;
  EXPECT_EQ(table().ShowResults(red, blue, 3, 0), 0);
  // The colour markup wraps all four cells of the local row, not just the name.
  EXPECT_EQ(RowTexts(0),
            (std::vector<std::string>{"<color=darkblue>Marko</color>", "<color=darkblue>40</color>",
                                      "<color=darkblue>2</color>", "<color=darkblue>0</color>"}));
  EXPECT_EQ(RowTexts(1), (std::vector<std::string>{"Ai", "10", "0", "0"}));
  EXPECT_EQ(RowTexts(2), (std::vector<std::string>{"Ai", "0", "0", "1"}));
  EXPECT_EQ(table().WinnerTxt->text(), "RED WINS");
}

TEST_F(TeamBattleScene, AnOfflineRoomGathersAiParticipantsAndSetsOutBothTeams) {
  ASSERT_TRUE(PlayOffline());
  TeamBattleController& c = controller();
  ASSERT_EQ(c.allPlayers.size(), 4u);
  EXPECT_EQ(c.allPlayers[0]->NetID, network().player().actor_id);
  // AI participants count downwards from -1, so with four players the ids at indexes 1 to 3 are
  // -1, -2 and -3 and cannot clash with the positive id of a player.
  for (std::size_t i = 1; i < 4; ++i) {
    EXPECT_EQ(c.allPlayers[i]->NetID, -static_cast<int>(i));
    EXPECT_EQ(c.allPlayers[i]->MyName, "Ai");
    EXPECT_TRUE(c.allPlayers[i]->IsAi);
  }
  EXPECT_EQ(c.TeamRed.size() + c.TeamBlue.size(), 4u);
  EXPECT_FALSE(c.TeamBlue.empty());
  // Every ship on its team's place, and known by its participant id.
  BattleMap& map = *world.FindObjectOfType<BattleMap>();
  for (int team = 0; team < 2; ++team) {
    const TeamList& members = team == 0 ? c.TeamRed : c.TeamBlue;
    GameObject* group = team == 0 ? map.SpawnPlacesRedTeam.get() : map.SpawnPlacesBlueTeam.get();
    ASSERT_NE(group, nullptr);
    // A member's index in its team list is also the index of its spawn place among the group's
    // children.
    for (std::size_t i = 0; i < members.size(); ++i) {
      const ShipController* ship = nullptr;
      for (GameObject* candidate : GameData::Of(world).ALL_SHIPS) {
        auto* controller = candidate->GetComponent<ShipController>();
        if (controller->NetID == members[i]->NetID) ship = controller;
      }
      ASSERT_NE(ship, nullptr) << members[i]->NetID;
      EXPECT_EQ(ship->Team, team);
      EXPECT_EQ(ship->IsAi, members[i]->IsAi);
      const Vec3 place = group->transform().GetChild(static_cast<int>(i))->position();
      // PlayOffline returns on the first frame with everyone afloat, so the ships have had little
      // time to leave their places; 5 units allow for that.
      EXPECT_LT((ship->transform().position() - place).magnitude(), 5.0f) << members[i]->NetID;
    }
  }
}

TEST_F(TeamBattleScene, TheLastShipOfTheOtherTeamEndsTheGameAndPaysTheWinnersWithPoints) {
  ASSERT_TRUE(PlayOffline());
  const int mine = MyShip().Team;
  // Points are added before the sinking because the results table and the payout are drawn up from
  // them when the game ends.
  MyShip().GetComponent<ShipGameStats>()->AddPoints(15);
  const int gold = PlayerStats::ZLATO(world);
  SinkTeam(1 - mine);
  world.Step(kFrame);
  TeamBattleController& c = controller();
  EXPECT_TRUE(c.gameOver());
  EXPECT_EQ(c.winningTeam(), mine);
  EXPECT_FALSE(GameData::Of(world).IS_CONNECTION_OK);
  EXPECT_EQ(table().WinnerTxt->text(), mine == 0 ? "RED WINS" : "BLUE WINS");
  const int row = LocalRow();
  ASSERT_GE(row, 0);
  EXPECT_EQ(RowTexts(row)[1], "<color=darkblue>15</color>");
  // The gold arrives some time after the results, hence the wait. The 15 points are worth 30 gold,
  // two for each point.
  world.StepSeconds(8.0f);
  EXPECT_EQ(PlayerStats::ZLATO(world), gold + 30);
}

TEST_F(TeamBattleScene, ALostGamePaysNothing) {
  ASSERT_TRUE(PlayOffline());
  const int mine = MyShip().Team;
  // The same 15 points as in the winning test, so the unchanged gold comes from losing and not
  // from an empty score.
  MyShip().GetComponent<ShipGameStats>()->AddPoints(15);
  const int gold = PlayerStats::ZLATO(world);
  SinkTeam(mine);
  world.StepSeconds(8.0f);
  EXPECT_EQ(controller().winningTeam(), 1 - mine);
  EXPECT_EQ(PlayerStats::ZLATO(world), gold);
}

TEST_F(TeamBattleScene, AiCaptainsMeetAcrossOpenWaterAndFightInsteadOfRunningAground) {
  // Every ship on this peer sails under an AI captain: the master's AI ships and, on autopilot,
  // the local one.
  AutopilotSetting::Of(world).on = true;
  // Autopilot is switched on before the battle starts, so the local ship is under AI control from
  // the outset.
  ASSERT_TRUE(PlayOffline());
  const std::vector<GameObject*> ships = GameData::Of(world).ALL_SHIPS;
  world.StepSeconds(60.0f);
  int hit = 0;
  for (GameObject* ship : ships) {
    const auto& controller = *ship->GetComponent<ShipController>();
    // Land sinks a ship at once, whatever health it has left.
    EXPECT_TRUE(ship->activeSelf() || controller.CurentHealth() <= 0)
        << ship->name() << " ran aground at " << ship->transform().position().x << " "
        << ship->transform().position().z;
    // A sunk ship counts as hit as well, since its health is below the maximum. Two damaged ships
    // are the least that shows the captains found each other.
    hit += controller.CurentHealth() < controller.Health() ? 1 : 0;
  }
  EXPECT_GE(hit, 2);
}

}  // namespace
}  // namespace bs
