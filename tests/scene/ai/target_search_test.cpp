/*
 * Tests which ship findEnemyShip picks for an AI captain under different game types. The answer is
 * the chosen ship's marker, not the ship, and null when there is no enemy. The tests call it
 * directly after placing ships, so no decision time has to pass.
 */
#include <gtest/gtest.h>

#include "tests/scene/ai/ai_scene.h"

namespace bs::aitest {
namespace {

TEST(TargetSearch, InFreeForAllTheNearestOtherShipIsTheTarget) {
  AiScene scene;
  ShipController& captain = scene.Spawn({300, 0, 0}, 0, true);
  scene.Spawn({300, 0, 100});
  // The nearest ship is neither the first nor the last one placed, and another lies astern, so
  // only distance can explain the choice.
  ShipController& near = scene.Spawn({300, 0, 60});
  scene.Spawn({300, 0, -80});
  EXPECT_EQ(AiScene::Captain(captain).findEnemyShip(), &AiScene::Marker(near));
}

TEST(TargetSearch, OwnShipHiddenShipsAndShipsTenThousandAwayAreNeverChosen) {
  AiScene scene;
  ShipController& captain = scene.Spawn({300, 0, 0}, 0, true);
  AI& ai = AiScene::Captain(captain);
  // The captain's own ship is the only one in the world, at distance zero, and must be passed
  // over.
  EXPECT_EQ(ai.findEnemyShip(), nullptr);
  scene.Spawn({300, 0, 10001});
  EXPECT_EQ(ai.findEnemyShip(), nullptr);
  ShipController& near = scene.Spawn({300, 0, 50});
  ShipController& farther = scene.Spawn({300, 0, 90});
  EXPECT_EQ(ai.findEnemyShip(), &AiScene::Marker(near));
  near.gameObject().SetActive(false);
  EXPECT_EQ(ai.findEnemyShip(), &AiScene::Marker(farther));
}

TEST(TargetSearch, OfTwoEquallyNearShipsTheOneMetFirstWins) {
  // Both ships lie 50 metres away. Swapping their sides rules out a preference for left or right.
  for (bool left_first : {true, false}) {
    AiScene scene;
    ShipController& captain = scene.Spawn({300, 0, 0}, 0, true);
    ShipController& first = scene.Spawn({left_first ? 250.0f : 350.0f, 0, 0});
    scene.Spawn({left_first ? 350.0f : 250.0f, 0, 0});
    EXPECT_EQ(AiScene::Captain(captain).findEnemyShip(), &AiScene::Marker(first)) << left_first;
  }
}

TEST(TargetSearch, InATeamBattleShipsOfTheCaptainsOwnTeamAreNeverChosen) {
  AiScene scene;
  GameData::Of(scene.world).GAME_TYPE = GameType::TeamBattle;
  ShipController& captain = scene.Spawn({300, 0, 0}, 0, true);
  captain.Team = 1;
  // The mate is far nearer than the enemy, 40 against 120 metres, so ignoring the team would pick
  // the wrong ship.
  ShipController& mate = scene.Spawn({300, 0, 40});
  mate.Team = 1;
  ShipController& enemy = scene.Spawn({300, 0, 120});
  enemy.Team = 0;
  EXPECT_EQ(AiScene::Captain(captain).findEnemyShip(), &AiScene::Marker(enemy));
  enemy.Team = 1;
  EXPECT_EQ(AiScene::Captain(captain).findEnemyShip(), nullptr);
}

TEST(TargetSearch, AnUnknownGameTypeHasNoEnemies) {
  AiScene scene;
  GameData::Of(scene.world).GAME_TYPE = static_cast<GameType>(7);
  ShipController& captain = scene.Spawn({300, 0, 0}, 0, true);
  scene.Spawn({300, 0, 40});
  EXPECT_EQ(AiScene::Captain(captain).findEnemyShip(), nullptr);
}

}  // namespace
}  // namespace bs::aitest
