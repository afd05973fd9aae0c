/*
 * Loads the battle map in a World without a room server and checks the connection text, the
 * captain's name and rank, and the volume of the match-end sound. The fixture stores the
 * preferences, loads the scene and steps one frame, which leaves each test just before the failure
 * text appears. From there the tests let time pass or call the controller's network callbacks
 * themselves, and read the result back through the controller.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/text.h"
#include "game/core/game_data.h"
#include "game/online/battle_controller.h"
#include "game/online/net_status.h"
#include "net/network_service.h"
#include "scenes/scene_catalog.h"

namespace bs {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The free-for-all scene in a World with no room server, as a player without a connection
// meets it.
class OfflineBattleScene : public ::testing::Test {
 protected:
  explicit OfflineBattleScene(int musics = 0) {
    RegisterGame(world);
    // The preferences must be stored before LoadScene, since the scene works from them as it
    // starts.
    Preferences::Of(world).SetInt("rank", 7);
    Preferences::Of(world).SetInt("Musics", musics);
    Preferences::Of(world).SetString("IME", "Marko");
    world.scenes().LoadScene("BattleMap");
    world.Step(kFrame);
  }

  Text& status() { return *controller().NetMsg; }
  bool StatusShown() { return status().transform().parent()->gameObject().activeSelf(); }
  BattleController& controller() { return *world.FindObjectOfType<BattleController>(); }

  World world;
};

TEST_F(OfflineBattleScene, WithoutAServerItSaysSoAFrameLaterAndGoesOnRunning) {
  EXPECT_NE(status().text(), net_status::kFailedToConnect) << "shown one frame after";
  world.Step(kFrame);
  EXPECT_EQ(status().text(), net_status::kFailedToConnect);
  // Thirty seconds is well past the five after which the troubles in a later test vanish, so this
  // text is shown to have no time limit.
  world.StepSeconds(30.0f);
  EXPECT_TRUE(StatusShown());
  EXPECT_EQ(status().text(), net_status::kFailedToConnect);
  EXPECT_EQ(world.FindSystem<net::NetworkService>()->backgroundTimeout(), 1.0f);
}

TEST_F(OfflineBattleScene, TheBattleStartsWithTheCaptainsNameAndARaisedRank) {
  EXPECT_EQ(world.Find("MyName")->GetComponent<Text>()->text(), "Marko");
  EXPECT_EQ(GameData::Of(world).MY_SHIP_NAME, "Marko");
  const int rank = Preferences::Of(world).GetInt("rank");
  // The stored rank was 7, so the battle raises it by one to three.
  EXPECT_GE(rank, 8);
  EXPECT_LE(rank, 10);
  EXPECT_EQ(controller().MapEndSound->volume(), 0.0f) << "music off";
}

TEST_F(OfflineBattleScene, TroublesShowForFiveSecondsAndTheCameraLeavesTheShip) {
  world.Step(kFrame);  // the failed connection has had its say
  GameObject* holder = world.CreateObject("Ship");
  Camera* camera = Camera::Main(world);
  camera->transform().SetParent(&holder->transform());
  controller().OnDisconnected();
  EXPECT_EQ(camera->transform().parent(), nullptr);
  EXPECT_EQ(status().text(), net_status::kDisconnected);
  // The two waits bracket the limit: still shown at 4.9 s, gone at 5.1 s.
  world.StepSeconds(4.9f);
  EXPECT_TRUE(StatusShown());
  world.StepSeconds(0.2f);
  EXPECT_FALSE(StatusShown());
  EXPECT_EQ(status().text(), "");

  // No frame passes between the two callbacks, so the second meets the text of the first still
  // showing.
  controller().OnUserLimitReached();
  controller().OnFailedToConnect(net::ConnectFailure::kServerFull);
  world.StepSeconds(4.9f);
  EXPECT_EQ(status().text(), net_status::kServerFull) << "the full server's text stays";
  world.StepSeconds(0.2f);
  EXPECT_FALSE(StatusShown());
}

class MusicOnBattleScene : public OfflineBattleScene {
 protected:
  // The base constructor already loads the scene, so the music switch has to go in as its
  // argument; set in this body, it would come too late.
  MusicOnBattleScene() : OfflineBattleScene(1) {}
};

TEST_F(MusicOnBattleScene, TheEndOfAMatchSoundsWhenMusicIsOn) {
  EXPECT_FLOAT_EQ(controller().MapEndSound->volume(), 0.6f);
}

}  // namespace
}  // namespace bs
