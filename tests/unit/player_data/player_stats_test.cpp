/*
 * Tests PlayerStats on a small menu: a setter writes the preference and updates the widget bound
 * by the menu started last, and ClikName handles a name typed by the player. The fixture creates
 * the widgets, binds them to a PlayerStats component and steps the World once, after which tests
 * compare widget texts with the store. The rename tests add a LeaderboardClient and watch its
 * AuthenticationIsDone flag to see whether a rename was asked for.
 */
#include "game/data/player_stats.h"

#include <gtest/gtest.h>

#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/accounts/leaderboard_client.h"
#include "game/data/pref_keys.h"
#include "game/data/secure_prefs.h"
#include "tests/unit/player_data/player_data_world.h"

namespace bs {
namespace {

// A main menu with the name field, the level and gold labels and the player's stats.
class MenuTest : public testing::Test {
 protected:
  void SetUp() override { OpenMenu(); }

  // The widgets are bound before the Step, since PlayerStats fills them during that first frame. A
  // second call leaves the old objects in the World and points the fixture at the new ones.
  void OpenMenu() {
    World& world = device_.world;
    field_ = world.CreateObject("ImeInput")->AddComponent<InputField>();
    level_ = world.CreateObject("NivoTxt")->AddComponent<Text>();
    gold_ = world.CreateObject("ZlatoTxt")->AddComponent<Text>();
    stats_ = world.CreateObject("PlayerStats")->AddComponent<PlayerStats>();
    stats_->ImeInput = field_;
    stats_->NivoTxt = level_;
    stats_->ZlatoTxt = gold_;
    world.Step(World::kDefaultFrameTime);
  }

  // The leaderboard client of the menu; a rename it is asked for waits for a session.
  LeaderboardClient* AddLeaderboard() {
    return device_.world.CreateObject("Leaderboard")->AddComponent<LeaderboardClient>();
  }

  World& world() { return device_.world; }

  testing_support::PlayerDataWorld device_;
  InputField* field_ = nullptr;
  Text* level_ = nullptr;
  Text* gold_ = nullptr;
  PlayerStats* stats_ = nullptr;
};

TEST_F(MenuTest, StartShowsTheNameInCapitalsTheLevelAndTheGold) {
  EXPECT_EQ(field_->text(), "VAVAD786");
  EXPECT_EQ(level_->text(), "1");
  EXPECT_EQ(gold_->text(), "0");
  EXPECT_EQ(PlayerStats::IME(world()), "Vavad786") << "showing never writes the name";
  EXPECT_EQ(PlayerStats::MY_NAME_ID(world()), "");
  EXPECT_EQ(PlayerStats::USER_NAME(world()), "");
}

TEST_F(MenuTest, SettersStoreAndShowOnTheBoundWidgets) {
  PlayerStats::SetIME(world(), "kapetan kuka");
  PlayerStats::SetNIVO(world(), 7);
  PlayerStats::SetZLATO(world(), 35000);
  PlayerStats::SetMY_NAME_ID(world(), "doc-1");
  PlayerStats::SetUSER_NAME(world(), "0f8e-guid");
  EXPECT_EQ(field_->text(), "KAPETAN KUKA");
  EXPECT_EQ(level_->text(), "7");
  EXPECT_EQ(gold_->text(), "35000");
  EXPECT_EQ(device_.prefs.GetString("IME"), "KAPETAN KUKA");
  EXPECT_EQ(PlayerStats::NIVO(world()), 7);
  EXPECT_EQ(PlayerStats::ZLATO(world()), 35000);
  EXPECT_EQ(SecurePrefs::GetString(world(), "UserNameId", ""), "doc-1");
  EXPECT_EQ(PlayerStats::USER_NAME(world()), "0f8e-guid");
}

// Upper-casing limited to ASCII would leave these letters as they are, so the conversion has to
// know other alphabets. Accents are kept, as in ί becoming Ί.
TEST_F(MenuTest, ANameInAnyAlphabetIsStoredInCapitals) {
  PlayerStats::SetIME(world(), "šime čađo");
  EXPECT_EQ(device_.prefs.GetString("IME"), "ŠIME ČAĐO");
  EXPECT_EQ(field_->text(), "ŠIME ČAĐO");
  PlayerStats::SetIME(world(), "σοφία жук");
  EXPECT_EQ(PlayerStats::IME(world()), "ΣΟΦΊΑ ЖУК");
}

TEST_F(MenuTest, GoldSetAfterTheMenuIsGoneOnlyUpdatesTheStore) {
  world().Destroy(&gold_->gameObject());
  world().Destroy(&level_->gameObject());
  world().Destroy(&field_->gameObject());
  // After this Step the widget references kept for the World test false, and the setters have to
  // skip them and still store.
  world().Step(World::kDefaultFrameTime);
  EXPECT_FALSE(PlayerStats::widgets(world()).ZLATO_TXT);
  PlayerStats::SetZLATO(world(), 120);
  PlayerStats::SetNIVO(world(), 3);
  PlayerStats::SetIME(world(), "mornar");
  EXPECT_EQ(PlayerStats::ZLATO(world()), 120);
  EXPECT_EQ(PlayerStats::NIVO(world()), 3);
  EXPECT_EQ(PlayerStats::IME(world()), "MORNAR");
}

TEST_F(MenuTest, TheLastStartedMenuOwnsTheWidgets) {
  // OpenMenu overwrites gold_, so the first label is kept here to show that it no longer gets
  // updates.
  Text* first_gold = gold_;
  OpenMenu();
  PlayerStats::SetZLATO(world(), 50);
  EXPECT_EQ(gold_->text(), "50");
  EXPECT_EQ(first_gold->text(), "0");
}

TEST_F(MenuTest, NameEnteredInLowerCaseIsStoredAndShownInCapitals) {
  stats_->ClikName("kapetan");
  EXPECT_EQ(PlayerStats::IME(world()), "KAPETAN");
  EXPECT_EQ(field_->text(), "KAPETAN");
}

TEST_F(MenuTest, EmptyNameLeavesTheStoredNameAlone) {
  PlayerStats::SetIME(world(), "KAPETAN");
  // An empty entry must end without a write, so this count may not move.
  const int saves = device_.disk->saves;
  stats_->ClikName("");
  EXPECT_EQ(PlayerStats::IME(world()), "KAPETAN");
  EXPECT_EQ(device_.disk->saves, saves);
}

// The stored id doc-1 marks an existing record. No session is open yet, so the request shows as
// AuthenticationIsDone turning true.
TEST_F(MenuTest, NewNameIsRenamedOnTheLeaderboardWhenTheRecordExists) {
  PlayerStats::SetMY_NAME_ID(world(), "doc-1");
  LeaderboardClient* leaderboard = AddLeaderboard();
  stats_->ClikName("kapetan");
  EXPECT_TRUE(leaderboard->AuthenticationIsDone) << "the rename waits for a session";
}

// Names are compared after upper-casing: kapetan becomes KAPETAN, equals the stored name, and so
// leads to neither a save nor a rename.
TEST_F(MenuTest, SameNameAgainChangesNothingAndSendsNothing) {
  PlayerStats::SetMY_NAME_ID(world(), "doc-1");
  PlayerStats::SetIME(world(), "KAPETAN");
  LeaderboardClient* leaderboard = AddLeaderboard();
  const int saves = device_.disk->saves;
  stats_->ClikName("kapetan");
  stats_->ClikName("KAPETAN");
  EXPECT_FALSE(leaderboard->AuthenticationIsDone);
  EXPECT_EQ(device_.disk->saves, saves);
}

// The stored id is still empty, and that alone holds back the rename; the name itself is stored as
// usual.
TEST_F(MenuTest, WithoutADisplayNameRecordNothingIsSent) {
  LeaderboardClient* leaderboard = AddLeaderboard();
  stats_->ClikName("kapetan");
  EXPECT_EQ(PlayerStats::IME(world()), "KAPETAN");
  EXPECT_FALSE(leaderboard->AuthenticationIsDone);
}

// An id is stored, so a rename is due, but without a client in the World it ends as a log line and
// the name is kept.
TEST_F(MenuTest, NameEntryWithoutALeaderboardClientStillStoresTheName) {
  PlayerStats::SetMY_NAME_ID(world(), "doc-1");
  stats_->ClikName("kapetan");
  EXPECT_EQ(PlayerStats::IME(world()), "KAPETAN");
  EXPECT_TRUE(world().log().Contains("no leaderboard client"));
}

}  // namespace
}  // namespace bs
