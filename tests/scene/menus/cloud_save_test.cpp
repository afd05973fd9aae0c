/*
 * Drives cloud saving through the main menu, with a fake HTTP backend that keeps one player's
 * record in memory. Signing in, by a click or by the stored flag when the scene loads, leads to
 * the saved game being read and weighed against the device: the record worth more wins, and is
 * either merged into the preferences or overwritten by a PUT. Further tests feed in unusable
 * records, sign in with no backend attached, and read the achievements panel, which is filled from
 * the stored stats.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "game/accounts/account_keys.h"
#include "game/data/player_stats.h"
#include "game/data/secure_prefs.h"
#include "game/data/ship_catalogue.h"
#include "game/menus/cloud_save.h"
#include "tests/scene/menus/menu_scene.h"

namespace bs::menutest {
namespace {

using nlohmann::json;

// The backend's sessions and saved games, enough for one signed-in player.
struct SavesBackend {
  // The record as JSON text: a test seeds it before signing in, GET returns it and PUT replaces
  // it.
  std::string data;
  int writes = 0;
  std::string last_description;

  // The handler keeps a pointer to this object, so the backend has to outlive the requests. The
  // tests declare it before the scene, which is therefore destroyed first.
  void AttachTo(FakeHttpTransport& http) {
    http.SetHandler([this](const HttpRequest& request) -> std::optional<FakeHttpAnswer> {
      // Drops the host and matches on the path alone. A URL without "/v1/" makes substr throw,
      // since find then returns npos.
      const std::string path = request.url.substr(request.url.find("/v1/"));
      if (path == "/v1/sessions") {
        return FakeHttpAnswer::Text(200, R"({"session_id":"s1","user":{"user_name":"u1"}})");
      }
      if (path == "/v1/saves/u1/broadside/open") {
        return FakeHttpAnswer::Text(200, R"({"save":{"player":"u1","name":"broadside"}})");
      }
      if (path == "/v1/saves/u1/broadside" && request.method == "GET") {
        // The record travels as a string inside the answer, not as a nested object, so dump
        // escapes its quotes.
        return FakeHttpAnswer::Text(
            200, json{{"save", {{"player", "u1"}, {"name", "broadside"}, {"data", data}}}}.dump());
      }
      if (path == "/v1/saves/u1/broadside" && request.method == "PUT") {
        const json body = json::parse(request.body);
        data = body.at("data").get<std::string>();
        last_description = body.at("description").get<std::string>();
        // Checked on each write: the played time must be one hour, 3600000 ms.
        EXPECT_EQ(body.at("played_time_ms").get<std::int64_t>(), 3600000);
        ++writes;
        return FakeHttpAnswer::Text(200, R"({"save":{"player":"u1","name":"broadside"}})");
      }
      return std::nullopt;
    });
  }
};

// The user name has to be the "u1" of the backend's paths, or no saved game would match.
void GiveAccount(World& w) {
  SecurePrefs::SetString(w, "VemraUserName", "u1");
  SecurePrefs::SetString(w, account_keys::kVemraPassword.name, "secret");
}

// Ownership of a ship is recorded as its price: 25000 marks nina as owned and 0 as not owned. The
// speed upgrades stay at 4, so a test can look for them after a merge.
std::string CloudRecord(int gold, int upgrades, bool nina) {
  DataToSave record;
  record.Name = "CLOUDY";
  record.Gold = gold;
  record.SpeedUpgrades = 4;
  record.NumberOfUpgrades = upgrades;
  record.NinaCost = nina ? 25000 : 0;
  return record.ToJson();
}

TEST(CloudSave, SigningInLoadsACloudRecordWorthMoreGoldIntoTheDevice) {
  SavesBackend backend;
  backend.data = CloudRecord(4000, 4, true);  // 860 + 4000 + 25000
  MenuScene scene({.before_load = [](World& w) {
    GiveAccount(w);
    // By gold alone the device would win, 20000 against 4000; the ship's 25000 tips the balance,
    // since the record then counts for 29860.
    PlayerStats::SetZLATO(w, 20000);
  }});
  backend.AttachTo(*scene.http);
  EXPECT_EQ(scene.TextOf("MainMenu Canvas/mainmenupanel/ClickLogIn/Text"), "LOG IN");
  ASSERT_TRUE(scene.driver.Click("ClickLogIn")) << scene.driver.lastError();
  // Sign-in, opening and reading are separate requests, so the merge needs a few frames to arrive.
  scene.world.StepFrames(5, kFrame);
  EXPECT_EQ(scene.TextOf("MainMenu Canvas/mainmenupanel/ClickLogIn/Text"), "LOG OUT");
  EXPECT_EQ(scene.prefs->GetString("isLoggedIn"), "true");
  // The cloud's gold replaces the device's; the two are not added up.
  EXPECT_EQ(PlayerStats::ZLATO(scene.world), 4000);
  EXPECT_EQ(PlayerStats::IME(scene.world), "CLOUDY");
  // The 20 is only the fallback for a missing key. The 24 is that base plus the record's four
  // upgrades, so an unstored value would fail.
  EXPECT_EQ(SecurePrefs::GetFloat(scene.world, "SpeedUpgrade", 20), 24);
  EXPECT_TRUE(ShipCatalogue::IsNinaUnlocked(scene.world));
  EXPECT_EQ(ShipCatalogue::TrenutniBrod(scene.world), "nina") << "the last owned ship";
  EXPECT_EQ(scene.TextOf("nameofuser"), "CLOUDY");
  EXPECT_EQ(backend.writes, 0) << "a merge writes nothing back";
}

TEST(CloudSave, ARecordWorthLessIsOverwrittenAndEveryPurchaseSavesAgain) {
  SavesBackend backend;
  backend.data = CloudRecord(100, 0, false);
  MenuScene scene({.before_load = [](World& w) {
    GiveAccount(w);
    PlayerStats::SetZLATO(w, 5000);
    // Marks the player as signed in, so the scene's start signs in without a click.
    w.System<Preferences>().SetString("isLoggedIn", "true");
  }});
  backend.AttachTo(*scene.http);
  // The scene was first loaded before the backend was attached, so it is loaded again to sign in
  // against it.
  scene.world.scenes().LoadScene("MainMenu");  // the start signs in again
  scene.world.StepFrames(6, kFrame);
  EXPECT_EQ(PlayerStats::ZLATO(scene.world), 5000);
  ASSERT_EQ(backend.writes, 1);
  EXPECT_EQ(json::parse(backend.data).at("Gold"), 5000);
  // Searching from position 0 makes rfind a test of the prefix only; the rest of the description
  // is left open.
  EXPECT_EQ(backend.last_description.rfind("Saved game at ", 0), 0u) << backend.last_description;

  ASSERT_TRUE(scene.driver.Click("ClickShopShips"));
  scene.world.StepSeconds(2.1f, kFrame);
  ASSERT_TRUE(scene.driver.Click("ShowLockedShips"));
  ASSERT_TRUE(scene.driver.Click("BuyShipForGold"));
  scene.world.StepFrames(4, kFrame);
  // The purchase alone causes the second write, with no new sign-in.
  EXPECT_EQ(backend.writes, 2);
  EXPECT_EQ(json::parse(backend.data).at("GreekScoutCost"), 3000);
  // 5000 gold less the ship's price of 3000.
  EXPECT_EQ(json::parse(backend.data).at("Gold"), 2000);
}

TEST(CloudSave, BadCloudDataIsRefusedWithALogLineAndChangesNothing) {
  // Five ways to be unusable: not JSON, text where a number belongs, negative gold, gold too large
  // for a 32-bit int, and ten megabytes of opening braces. The two gold values are edited into the
  // text of a valid record, so nothing else about it is wrong.
  const std::string bad[] = {
      "this is certainly not a record",
      R"({"Name":"X","Gold":"lots","SpeedUpgrades":0})",
      CloudRecord(4000, 4, true).replace(CloudRecord(4000, 4, true).find("4000"), 4, "-4000"),
      CloudRecord(4000, 4, true)
          .replace(CloudRecord(4000, 4, true).find("4000"), 4, "4000000000000"),
      std::string(10 * 1024 * 1024, '{'),
  };
  for (const std::string& data : bad) {
    SCOPED_TRACE(data.substr(0, 60));
    MenuScene scene({.before_load = [](World& w) { PlayerStats::SetZLATO(w, 20); }});
    // Taken after the scene has loaded, so what the start itself stores does not count as a
    // change.
    const PreferenceEntries before = scene.prefs->entries();
    scene.world.log().Clear();
    // Hands over the data directly with a success status, so only its content can be the reason
    // for a refusal.
    scene.world.FindObjectOfType<CloudSave>()->OnSavedGameDataRead(GameServices::Status::kSuccess,
                                                                   data);
    EXPECT_EQ(scene.prefs->entries(), before);
    EXPECT_TRUE(scene.world.log().Contains("the saved game is refused")) << "a log line says so";
  }
}

TEST(CloudSave, WithoutABackendSignInFailsAndNothingChanges) {
  MenuScene scene({.before_load = [](World& w) { GiveAccount(w); }});
  const PreferenceEntries before = scene.prefs->entries();
  ASSERT_TRUE(scene.driver.Click("ClickLogIn"));
  scene.world.StepFrames(3, kFrame);
  EXPECT_EQ(scene.TextOf("MainMenu Canvas/mainmenupanel/ClickLogIn/Text"), "LOG IN");
  EXPECT_EQ(scene.prefs->entries(), before);

  // Sets the signed-in state by hand, because the same button signs out when the flag is "true".
  scene.prefs->SetString("isLoggedIn", "true");
  auto& cloud = *scene.world.FindObjectOfType<CloudSave>();
  cloud.ClickLogIn();
  EXPECT_EQ(scene.prefs->GetString("isLoggedIn"), "false") << "signing out only changes the flag";
  EXPECT_EQ(scene.TextOf("MainMenu Canvas/mainmenupanel/ClickLogIn/Text"), "LOG IN");
}

TEST(Achievements, ThePanelListsWhatThePlayerHasReached) {
  MenuScene scene({.before_load = [](World& w) {
    ShipCatalogue::SetOwned(w, "nina");
    PlayerStats::SetNIVO(w, 7);
    SecurePrefs::SetInt(w, "NumbOfUpgrades", 6);
    SecurePrefs::SetInt(w, "SunkShips", 11);
  }});
  ASSERT_TRUE(scene.driver.Click("ClickShowAchi")) << scene.driver.lastError();
  EXPECT_TRUE(scene.Shown("AchievementsWindow"));
  // Only nina is set as owned, so the 2 includes a ship the player has from the start. The guns
  // are not set here either.
  EXPECT_EQ(scene.TextOf("AchievementsList"),
            "SHIPS OWNED  2 OF 6\nLEVEL  7\nUPGRADES BOUGHT  6\nGUNS CARRIED  8\nSHIPS SUNK  11");
}

}  // namespace
}  // namespace bs::menutest
