/*
 * Takes one named player through two starts of the app against a real backend process: an account
 * is created, scores are saved, the yearly table is read, and after a restart the same account is
 * used again. A Device is one run of the app, and the preference disk it is given is what survives
 * into the next. StartMenu builds the menu objects by hand, and its components then do their work
 * while RunUntil steps the world. Scores and the IsSaveScore flag are therefore set before the
 * menu starts. The fixture gives each test its own server and database.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "engine/core/world.h"
#include "engine/prefs/memory_preference_backend.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/text.h"
#include "game/accounts/backend_settings.h"
#include "game/accounts/leaderboard_client.h"
#include "game/accounts/utc_clock.h"
#include "game/accounts/version_control.h"
#include "game/core/game_data.h"
#include "game/data/pref_keys.h"
#include "game/data/secure_prefs.h"
#include "game/menus/main_menu.h"
#include "platform/http/beast_http_transport.h"
#include "platform/http/http_system.h"
#include "tests/process/backend/backend_process.h"

namespace bs {
namespace {

using backend::test::BackendProcess;

// The game as it runs on a phone: native web requests to a real backend on loopback, with a
// preference store that outlives the app (the shared disk).
struct Device {
  // Both starts use the same device name and the same disk, so the second finds the preferences
  // that the first left behind.
  Device(int port, std::shared_ptr<MemoryPreferenceBackend::Disk> disk)
      : prefs(world.AddSystem<Preferences>(
            std::make_unique<MemoryPreferenceBackend>("device-process", disk), world.log())) {
    world.AddSystem<HttpSystem>(std::make_unique<BeastHttpTransport>());
    world.Context<BackendSettings>().base_url = "http://127.0.0.1:" + std::to_string(port);
    world.Context<BackendSettings>().version_url =
        "http://127.0.0.1:" + std::to_string(port) + "/version.txt";
  }

  LeaderboardClient& StartMenu() {
    GameObject* menu = world.CreateObject("MainMenu");
    world.services().Provide<MainMenu>(*menu->AddComponent<MainMenu>());
    client = menu->AddComponent<LeaderboardClient>();
    GameObject* table = world.CreateObject("Top10Yearly", menu);
    // Eleven rows are built, 0 to 10, each with a Name and a Score. Row 10 alone also has a Rank.
    for (int row = 0; row <= 10; ++row) {
      GameObject* line = world.CreateObject(std::to_string(row), table);
      world.CreateObject("Name", line)->AddComponent<Text>();
      world.CreateObject("Score", line)->AddComponent<Text>();
      if (row == 10) world.CreateObject("Rank", line)->AddComponent<Text>();
    }
    // Must be set before GetTop10 is called, and YearlyCell reads its cells through the same
    // pointer.
    client->Top10YearlyTable = table;
    menu->AddComponent<VersionControl>();
    return *client;
  }

  // Runs frames until the condition holds; real answers need real time, so this is bounded
  // by a deadline rather than a frame count.
  bool RunUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      // One pass is about 16.7 ms of game time for 2 ms of sleep, so timers in the game run out
      // sooner than the 20 s deadline suggests.
      world.Step(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  // Looks up a path such as "0/Score" below the table. The cell is used unchecked, so StartMenu
  // must have run, row must be 0 to 10 and the column must exist in that row.
  std::string YearlyCell(int row, const char* column) {
    Transform* cell =
        client->Top10YearlyTable->transform().Find(std::to_string(row) + "/" + column);
    return cell->gameObject().GetComponent<Text>()->text();
  }

  // Declared before prefs, because members are initialised in this order and prefs is bound to a
  // system that is added to the world.
  World world;
  Preferences& prefs;
  // Null until StartMenu has run.
  LeaderboardClient* client = nullptr;
};

class LeaderboardAgainstBackend : public testing::Test {
 protected:
  void SetUp() override {
    // A random folder name gives each run an empty database, which the ranks expected below depend
    // on.
    dir_ = std::filesystem::path(testing::TempDir()) /
           ("accounts-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir_);
    // The server gets the key and secret from default settings, the same ones the devices keep,
    // since they replace only the addresses.
    const BackendSettings settings;
    server_ = std::make_unique<BackendProcess>(
        std::vector<std::string>{"--db", "sqlite:" + (dir_ / "backend.db").string(), "--api-key",
                                 settings.api_key, "--api-secret", settings.api_secret,
                                 "--password-hash-limits", "minimum", "--version-text", "2.0"});
  }
  void TearDown() override {
    // The server goes first, because its database lies in the folder that is removed next.
    server_.reset();
    std::filesystem::remove_all(dir_);
  }

  std::filesystem::path dir_;
  std::unique_ptr<BackendProcess> server_;
};

TEST_F(LeaderboardAgainstBackend, NamedPlayerGetsAnAccountSavesScoresAndSignsInAgainLater) {
  // Held by the test itself, so it outlives the first Device and can be handed to the second.
  auto disk = std::make_shared<MemoryPreferenceBackend::Disk>();
  std::string account;
  std::string year_key;
  {
    Device phone(server_->Port(), disk);
    // Only a name is stored and no account, so the client has to create one before it can save a
    // score.
    phone.prefs.SetString("IME", "CAPTAIN");
    const UtcDate today = phone.world.Context<UtcClock>().Today();
    // The yearly score is stored under a key made of W and the year, such as W2031 for 2031. The
    // date comes from the game's own clock, so that the client looks under the same key.
    year_key = "W" + std::to_string(today.year);
    SecurePrefs::SetInt(phone.world, year_key, 1500);
    GameData::Of(phone.world).IsSaveScore = true;
    LeaderboardClient& client = phone.StartMenu();
    // Both ids must be set: the yearly save alone does not show that the monthly one has finished.
    ASSERT_TRUE(phone.RunUntil([&] {
      const GameData& data = GameData::Of(phone.world);
      return data.YEARLY_SCORE_ID && data.MONTHLY_SCORE_ID;
    })) << "account chain and both saves";
    // Remembered for the comparison after the restart.
    account = SecurePrefs::GetString(phone.world, pref_keys::kVemraUserName);
    EXPECT_FALSE(SecurePrefs::GetString(phone.world, pref_keys::kUserNameId).empty());
    EXPECT_TRUE(phone.RunUntil([&] { return VersionControl::IS_INTERNET_OK(phone.world); }));
    // The server was started with version text 2.0, which must not lead to a request to update.
    EXPECT_FALSE(phone.world.log().Contains("CallUpdateYourGame"));

    client.GetTop10();
    ASSERT_TRUE(
        phone.RunUntil([&] { return phone.world.log().Contains("Done yearly top 10 and ranks"); }));
    // The player is alone in a new database and so stands in row 0. Its own name is expected in
    // colour, with a space before it.
    EXPECT_EQ(phone.YearlyCell(0, "Name"), "<color=darkblue> CAPTAIN</color>");
    EXPECT_EQ(phone.YearlyCell(0, "Score"), "1500");
    EXPECT_EQ(LeaderboardClient::State(phone.world).YEARLY_RANK, 1);
    // The menu draws the award a frame after the client hands it over.
    phone.RunUntil([&] { return GameData::Of(phone.world).BONUS_YEARLY != -1; });
    // -1 means that no award has been drawn yet. The wait above may run out quietly, and this line
    // then reports it.
    EXPECT_NE(GameData::Of(phone.world).BONUS_YEARLY, -1) << "first place wins a bonus";
  }

  // The app starts again: no session in memory, the account and its password on the device.
  Device phone(server_->Port(), disk);
  // A higher score under the same key replaces the 1500 of the first run, so the two runs can be
  // told apart in the table.
  SecurePrefs::SetInt(phone.world, year_key, 2500);
  GameData::Of(phone.world).IsSaveScore = true;
  LeaderboardClient& client = phone.StartMenu();
  // This world has a new log, so both lines can only come from saves made after the restart.
  ASSERT_TRUE(phone.RunUntil([&] {
    return phone.world.log().Contains("SaveYearlyScoreCallBack") &&
           phone.world.log().Contains("SaveMonthlyScoreCallBack");
  }));
  // An unchanged name shows that the app signed in with the stored account and did not create a
  // second one.
  EXPECT_EQ(SecurePrefs::GetString(phone.world, pref_keys::kVemraUserName), account);
  client.GetTop10();
  ASSERT_TRUE(
      phone.RunUntil([&] { return phone.world.log().Contains("Done yearly top 10 and ranks"); }));
  // Row 0 shows the new score, so the save after the restart counted for the yearly table.
  EXPECT_EQ(phone.YearlyCell(0, "Score"), "2500");
  // Checked last, so that it covers the sign-in, both saves and the reading of the table.
  EXPECT_FALSE(phone.world.log().Contains("Exception : ")) << "no request failed";
}

}  // namespace
}  // namespace bs
